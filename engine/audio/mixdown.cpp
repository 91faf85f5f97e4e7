#include "engine/audio/mixdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {

// The output frame index at or after time `ticks`.
std::int64_t frame_at(std::int64_t ticks, int rate) {
    return (ticks * rate + kTicksPerSecond - 1) / kTicksPerSecond;
}

// The sum as a sample: unchanged up to the knee, then bent smoothly towards full scale, so loud
// moments round off instead of clipping into a buzz.
std::int16_t saturate(float sum) {
    constexpr float kFull = 32767, kKnee = 0.8f * kFull, kRoom = kFull - kKnee;
    float size = std::abs(sum);
    if (size > kKnee) size = kKnee + kRoom * std::tanh((size - kKnee) / kRoom);
    return std::int16_t(std::lround(std::copysign(std::min(size, kFull), sum)));
}

}  // namespace

Mixdown::Mixdown(int rate) : rate_(std::max(rate, 1)) {}

std::int64_t Mixdown::frames_for(std::int64_t ticks) const {
    if (ticks <= 0) return 0;
    return frame_at(rendered_ticks_ + ticks, rate_) - frame_at(rendered_ticks_, rate_);
}

void Mixdown::render(std::span<const AudioVoice> voices, std::int64_t ticks, float master_volume,
                     std::vector<std::int16_t>& out) {
    std::int64_t frames = frames_for(ticks);
    if (frames <= 0) {
        rendered_ticks_ += std::max<std::int64_t>(ticks, 0);
        return;
    }
    std::int64_t first = frame_at(rendered_ticks_, rate_);
    sum_.assign(std::size_t(frames * kChannels), 0.0f);
    for (const AudioVoice& voice : voices)
        if (!voice.paused && !voice.clip.samples().empty())
            add_voice(voice, first, frames, master_volume);
    rendered_ticks_ += ticks;
    out.reserve(out.size() + sum_.size());
    for (float s : sum_) out.push_back(saturate(s));
}

void Mixdown::add_voice(const AudioVoice& v, std::int64_t first_frame, std::int64_t frames,
                        float master_volume) {
    float gain = v.gain * std::clamp(master_volume, 0.0f, 1.0f);
    if (gain <= 0) return;
    const AudioClip& clip = v.clip;
    std::span<const std::int16_t> samples = clip.samples();
    const int channels = clip.channels();
    const std::int64_t length = clip.frames();
    const double clip_rate = clip.sample_rate();
    // Output frame k sounds (k / rate - rendered_ticks / ticks-per-second) seconds into this
    // stretch; the voice is then `pitch` times that far past its position.
    const double start =
        double(v.position_ticks) * clip_rate / double(kTicksPerSecond) +
        (double(first_frame) / rate_ - double(rendered_ticks_) / double(kTicksPerSecond)) *
            v.pitch * clip_rate;
    const double step = double(v.pitch) * clip_rate / rate_;
    auto sample = [&](std::int64_t frame, int channel) {
        if (frame >= length) {
            if (!v.loop) return 0.0f;
            frame %= length;
        }
        return float(samples[std::size_t(frame * channels + std::min(channel, channels - 1))]);
    };
    for (std::int64_t k = 0; k < frames; ++k) {
        double at = start + double(k) * step;
        if (v.loop) at = std::fmod(at, double(length));
        if (at >= double(length)) break;
        auto whole = std::int64_t(at);
        float frac = float(at - double(whole));
        for (int c = 0; c < kChannels; ++c) {
            float a = sample(whole, c), b = sample(whole + 1, c);
            sum_[std::size_t(k * kChannels + c)] += gain * (a + (b - a) * frac);
        }
    }
}

}  // namespace engine
