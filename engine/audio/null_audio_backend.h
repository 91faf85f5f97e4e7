// The audio backend of headless runs and tests: it mixes nothing and opens no device. What is
// playing is still exact, because the mixer keeps every voice's position itself.
#pragma once

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    void mix(std::span<const AudioVoice>, std::int64_t, float) override {}
};

}  // namespace engine
