// A thunderstorm's lightning: while its object is enabled it flashes `lightning` at random
// intervals and ends each flash with a clap of thunder, one of `Thunder` chosen at random, on
// the object's audio source. Disabling the object mid-flash switches the flash off.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

namespace game {

class Lightning : public engine::Behaviour {
public:
    float offMin = 5, offMax = 30;
    float onMin = 0.05f, onMax = 0.1f;
    engine::Ref<engine::GameObject> lightning;
    std::vector<engine::AudioClip> Thunder;

    void on_enable() override;
    void on_disable() override;

    engine::Sequence storm();

private:
    void thunder();
};

}  // namespace game
