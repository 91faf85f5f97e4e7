// Turning the mixer's voices into samples: interleaved stereo 16-bit frames at an output rate.
// Device backends (sdl_audio_backend.h) and the offline backend (offline_audio_backend.h) share
// it, so what a test renders is what a speaker plays. Output frame k sounds at time k / rate from
// the first stretch, so stretches of any length join without gaps or repeats. A voice is read at
// its position and pitch with linear interpolation (its own sample rate converted on the way),
// mono clips go to both sides and clips of more than two channels play their first two; the sum
// passes unchanged up to 70 % of full scale and is bent smoothly below -1 dBFS above that.
// A change of a voice's gain or of the master volume glides across the stretch instead of
// stepping at its start, and a voice that stops or pauses before its clip's end fades out over
// 5 ms, so neither a slow frame rate nor a stop is heard as a click.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class Mixdown {
public:
    static constexpr int kChannels = 2;
    static constexpr float kCeiling = 29204;  // -1 dBFS: no sample of the sum goes past it

    explicit Mixdown(int rate);

    int rate() const { return rate_; }
    // Output frames that cover `ticks` more of time after what has been rendered.
    std::int64_t frames_for(std::int64_t ticks) const;
    // Appends those frames (kChannels samples each) to `out`.
    void render(std::span<const AudioVoice> voices, std::int64_t ticks, float master_volume,
                std::vector<std::int16_t>& out);

private:
    // Where a voice heard in the last stretch left off: its clip frame and its gain there.
    struct Heard {
        AudioVoice voice;
        double at = 0;
        float gain = 0;
    };
    // Adds `frames` of the voice from clip frame `start`, its gain gliding from `from` to `to`;
    // returns the clip frame after the last one.
    double add_voice(const AudioVoice& voice, double start, std::int64_t frames, float from,
                     float to);

    int rate_;
    std::int64_t rendered_ticks_ = 0;  // time the frames rendered so far reach
    std::vector<Heard> heard_;         // the voices of the last stretch
    std::vector<float> sum_;           // scratch: one stretch, interleaved
};

}  // namespace engine
