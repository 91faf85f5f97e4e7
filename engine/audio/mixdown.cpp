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

// The sum as a sample: unchanged up to the knee, then bent smoothly towards the ceiling of
// -1 dBFS, so loud moments round off instead of clipping into a buzz, and no peak passes it.
std::int16_t saturate(float sum) {
    constexpr float kFull = Mixdown::kCeiling, kKnee = 0.7f * 32767, kRoom = kFull - kKnee;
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
    float master = std::clamp(master_volume, 0.0f, 1.0f);
    sum_.assign(std::size_t(frames * kChannels), 0.0f);
    std::vector<Heard> heard;
    for (const AudioVoice& voice : voices) {
        if (voice.paused || voice.clip.samples().empty()) continue;
        const double clip_rate = voice.clip.sample_rate();
        // Output frame k sounds (k / rate - rendered_ticks / ticks-per-second) seconds into
        // this stretch; the voice is then `pitch` times that far past its position.
        const double start =
            double(voice.position_ticks) * clip_rate / double(kTicksPerSecond) +
            (double(first) / rate_ - double(rendered_ticks_) / double(kTicksPerSecond)) *
                voice.pitch * clip_rate;
        auto before = std::find_if(heard_.begin(), heard_.end(),
                                   [&](const Heard& h) { return h.voice.id == voice.id; });
        float to = voice.gain * master;
        float from = before != heard_.end() ? before->gain : to;
        heard.push_back({voice, add_voice(voice, start, frames, from, to), to});
        if (before != heard_.end()) heard_.erase(before);
    }
    // The voices gone since the last stretch, cut short of their clip's end, fade out.
    const std::int64_t tail = std::min<std::int64_t>(frames, rate_ / 200);
    for (const Heard& gone : heard_)
        if (gone.voice.loop || gone.at < double(gone.voice.clip.frames()))
            add_voice(gone.voice, gone.at, tail, gone.gain, 0);
    heard_ = std::move(heard);
    rendered_ticks_ += ticks;
    out.reserve(out.size() + sum_.size());
    for (float s : sum_) out.push_back(saturate(s));
}

double Mixdown::add_voice(const AudioVoice& v, double start, std::int64_t frames, float from,
                          float to) {
    const AudioClip& clip = v.clip;
    std::span<const std::int16_t> samples = clip.samples();
    const int channels = clip.channels();
    const std::int64_t length = clip.frames();
    const double step = double(v.pitch) * clip.sample_rate() / rate_;
    const double end = start + double(frames) * step;
    if (from <= 0 && to <= 0) return end;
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
        float gain = from + (to - from) * float(k + 1) / float(frames);
        for (int c = 0; c < kChannels; ++c) {
            float a = sample(whole, c), b = sample(whole + 1, c);
            sum_[std::size_t(k * kChannels + c)] += gain * (a + (b - a) * frac);
        }
    }
    return v.loop ? std::fmod(end, double(length)) : end;
}

}  // namespace engine
