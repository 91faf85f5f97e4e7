// An audio backend that keeps what it renders: interleaved stereo 16-bit frames at a chosen
// rate, in memory. Tests listen to the mixer through it, and tools write its frames to a WAV
// file (write_wav in wav.h) to measure them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixdown.h"

namespace engine {

class OfflineAudioBackend final : public AudioBackend {
public:
    explicit OfflineAudioBackend(int rate = 48000) : mixdown_(rate) {}

    void mix(std::span<const AudioVoice> voices, std::int64_t ticks, float master_volume) override {
        mixdown_.render(voices, ticks, master_volume, samples_);
    }

    int rate() const { return mixdown_.rate(); }
    // Everything rendered so far, Mixdown::kChannels samples a frame.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::vector<std::int16_t> take() { return std::exchange(samples_, {}); }

private:
    Mixdown mixdown_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
