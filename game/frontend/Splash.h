// The splash screen: the studio's logo panel and the game's splash panel over the splash music;
// six seconds after the scene starts, the menu scene "Garage" loads.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace game {

class Splash : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Quorvel_Panel;  // the maker's logo
    engine::Ref<engine::GameObject> Splash_Panel;   // the game's splash
    engine::Ref<engine::AudioSource> Music;

    void start() override;
    engine::Sequence ToMenu();
};

}  // namespace game
