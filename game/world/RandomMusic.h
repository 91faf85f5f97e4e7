// Plays a track picked at random from a list, never the same one twice in a row. The career's
// music-on button calls it through `Instance`, the last started one (empty once it is gone).
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"

namespace game {

class RandomMusic : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<RandomMusic>> Instance{nullptr};

    std::vector<engine::AudioClip> musicList;
    engine::Ref<engine::AudioSource> audioSource;
    int lastIndex = -1;

    void start() override;
    void PlayRandomMusic();
};

}  // namespace game
