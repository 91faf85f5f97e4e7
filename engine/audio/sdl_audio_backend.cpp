/*
 * Plays the game's mixed sound on an SDL output device, with work split over two threads. On the
 * game's thread, mix renders the voices into stretch_ and writes that into ring_; on SDL's audio
 * thread, fill copies out of ring_ and touches nothing else of the object. open builds the backend
 * step by step and records each success in subsystem_ and device_, so the destructor undoes just
 * the steps that were reached, on its early returns too.
 */
#include "engine/audio/sdl_audio_backend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

// The wanted rate only holds until open learns the device's real one and replaces mixdown_.
SdlAudioBackend::SdlAudioBackend()
    : mixdown_(kWantedRate),
      ring_(kRingFrames, Mixdown::kChannels, kPrimeFrames, kMostFrames, kEdgeFrames) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the ring outlives every read of it.
    if (device_) {
        SDL_CloseAudioDevice(device_);
        log_info("audio: closed after " +
                 std::to_string(ring_.frames_written() / std::uint64_t(rate())) + " s of sound; " +
                 std::to_string(ring_.frames_short()) + " frames missing, " +
                 std::to_string(ring_.frames_dropped()) + " frames dropped, " +
                 std::to_string(ring_.frames_skipped()) + " skipped before it started");
    }
    // Only after a successful start, and after the device is closed. SDL counts starts per
    // subsystem, so video is left alone.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("audio: no sound; SDL audio does not start (") + SDL_GetError() +
                    ")");
        return nullptr;
    }
    backend->subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixdown::kChannels;
    want.samples = kDeviceFrames;
    want.callback = &SdlAudioBackend::fill;
    // SDL keeps this plain pointer for the callback. Moving the unique_ptr later does not move the
    // object, so it stays valid until the destructor closes the device.
    want.userdata = backend.get();
    // Format and channels are converted by SDL when the device differs; only the rate follows it.
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        log_warning(std::string("audio: no sound; no audio device opens (") + SDL_GetError() + ")");
        return nullptr;
    }
    backend->device_ = device;
    // The mixer must follow the device's rate or the pitch would shift. The ring's sizes stay
    // counts of frames: 7200 frames last 150 ms at 48 kHz but about 163 ms at 44.1 kHz.
    backend->mixdown_ = Mixdown(have.freq);
    // A device opens paused; it starts asking for sound now.
    SDL_PauseAudioDevice(device, 0);
    log_info("audio: sound through SDL's " + std::string(SDL_GetCurrentAudioDriver()) +
             " driver at " + std::to_string(have.freq) + " Hz");
    return backend;
}

void SdlAudioBackend::mix(std::span<const AudioVoice> voices, std::int64_t ticks,
                          float master_volume) {
    // Clearing keeps the capacity, so later frames can reuse the buffer.
    stretch_.clear();
    mixdown_.render(voices, ticks, master_volume, stretch_);
    ring_.write(stretch_);
}

// SDL gives the length in bytes while the ring takes samples: a stereo block of 1024 frames is
// 4096 bytes, so 2048 samples.
void SdlAudioBackend::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<SdlAudioBackend*>(self)->ring_.read(
        {samples, std::size_t(bytes) / sizeof(std::int16_t)});
}

bool use_sdl_audio(AudioMixer& mixer) {
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open();
    if (!backend) return false;
    mixer.set_backend(std::move(backend));
    return true;
}

}  // namespace engine
