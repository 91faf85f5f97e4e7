// The audio output interface. The mixer (audio_mixer.h) owns the voices and their positions, so
// every backend agrees on what is playing; a backend only turns stretches of time into sound. The
// null backend (null_audio_backend.h) runs headless and in tests; a device backend implements the
// same call.
#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"

namespace engine {

class AudioSource;

// One sound in the mixer. A backend reads the clip, position, gain, pitch, loop and paused flag.
struct AudioVoice {
    std::uint64_t id = 0;
    AudioClip clip;
    Ref<AudioSource> source;          // the voice ends when its source is gone
    std::int64_t position_ticks = 0;  // where the stretch starts, in engine ticks into the clip
    float gain = 1;   // source volume x scale x its group's volume, 0..1; master volume not applied
    float scale = 1;  // a one-shot's own volume factor
    float pitch = 1;  // playback rate: 2 plays twice as fast, an octave up
    bool loop = false;
    bool paused = false;
    bool one_shot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Renders `ticks` of unscaled time from every voice that is not paused, each from its
    // position at its pitch, at its gain times `master_volume`. Called on the main thread,
    // stretch after stretch, before the mixer moves the positions on (by ticks x pitch).
    virtual void mix(std::span<const AudioVoice> voices, std::int64_t ticks,
                     float master_volume) = 0;
};

}  // namespace engine
