// Sound through SDL2's audio subsystem, initialised on its own so it works with or without a
// window. The game's thread mixes each frame's stretch of time (mixdown.h) into a lock-free ring
// (audio_ring.h); SDL's audio thread only copies out of that ring, so the game stays
// single-threaded. When no device opens - no sound card, no server, an unknown SDL_AUDIODRIVER -
// the game stays silent on the null backend after exactly one log line. SDL_AUDIODRIVER=dummy
// opens a device that plays nowhere.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_ring.h"
#include "engine/audio/mixdown.h"

namespace engine {

class AudioMixer;

class SdlAudioBackend final : public AudioBackend {
public:
    // The device's block, and the ring's size, priming and most (audio_ring.h): the ring holds
    // about 0.7 s; sound starts once the game's frames have settled and two device blocks (or
    // two steady frames' stretches and a block) wait in it, and it lags at most about 0.15 s (or
    // five steady frames' stretches and two blocks) behind.
    static constexpr int kWantedRate = 48000;
    static constexpr int kDeviceFrames = 1024;  // about 21 ms a block at 48 kHz
    static constexpr std::size_t kRingFrames = 32768;
    static constexpr std::size_t kPrimeFrames = 2 * kDeviceFrames;
    static constexpr std::size_t kMostFrames = 7200;
    static constexpr std::size_t kEdgeFrames = 96;  // 2 ms fades where the sound starts or breaks

    // The default output device, stereo 16-bit at 48 kHz or the rate the device prefers; nullptr
    // after one "audio:" log line when none opens.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void mix(std::span<const AudioVoice> voices, std::int64_t ticks, float master_volume) override;

    int rate() const { return mixdown_.rate(); }
    const AudioRing& ring() const { return ring_; }

private:
    SdlAudioBackend();
    static void fill(void* self, std::uint8_t* stream, int bytes);

    bool subsystem_ = false;
    std::uint32_t device_ = 0;
    Mixdown mixdown_;
    AudioRing ring_;
    std::vector<std::int16_t> stretch_;
};

// Puts the mixer on the SDL backend when a device opens; otherwise it stays where it is.
bool use_sdl_audio(AudioMixer& mixer);

}  // namespace engine
