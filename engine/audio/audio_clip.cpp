/*
 * Builds sound clips from given samples, from a sine or noise generator, or as a bare length of
 * silence. The generators first turn seconds into a frame count, which also rejects impossible
 * requests, then fill a mono buffer and hand it to the public constructor, where it becomes shared
 * and immutable. Bad input is logged and yields an empty clip, so callers always get a usable
 * value.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Frames for a generated clip of `seconds`, or nullopt (after a log line) for a request that
// cannot be a clip.
std::optional<std::int64_t> generated_frames(const std::string& name, double seconds,
                                             int sample_rate, double max_seconds) {
    // The negated comparison also rejects NaN, which a plain `seconds < 0` would let through.
    if (!(seconds >= 0) || seconds > max_seconds || sample_rate < 1) {
        log_error("audio: clip '" + name + "' cannot last " + std::to_string(seconds) + " s at " +
                  std::to_string(sample_rate) + " Hz; it is empty");
        return std::nullopt;
    }
    return std::llround(seconds * sample_rate);
}

// Full scale is 32767 on both sides, so -1 becomes -32767 and the wave stays symmetric.
std::int16_t to_sample(double value) {
    return std::int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sample_rate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)) {
    // Returning here leaves the default rate and channel count in place, so the length
    // calculations never divide by zero.
    if (sample_rate < 1 || channels < 1) {
        log_error("audio: clip '" + name_ + "' has " + std::to_string(channels) + " channels at " +
                  std::to_string(sample_rate) + " Hz; it is empty");
        return;
    }
    sample_rate_ = sample_rate;
    channels_ = channels;
    // Seven samples in two channels make 3 frames, and the resize below cuts the buffer to 6.
    frames_ = std::int64_t(samples.size()) / channels;
    samples.resize(std::size_t(frames_ * channels));
    if (frames_ > 0)
        samples_ = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
}

AudioClip AudioClip::tone(std::string name, double frequency, double seconds, float amplitude,
                          int sample_rate) {
    auto frames = generated_frames(name, seconds, sample_rate, kMaxGeneratedSeconds);
    // A missing frame count was logged already, so only a bad frequency gets a line here. The test
    // is negated to catch NaN too.
    if (!frames || !(frequency > 0)) {
        if (frames) log_error("audio: tone '" + name + "' needs a frequency above 0 Hz");
        return AudioClip(std::move(name), kDefaultSampleRate, 1, {});
    }
    double gain = std::clamp(double(amplitude), 0.0, 1.0);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(*frames));
    // Radians per frame: 441 Hz at 44100 Hz repeats every 100 samples.
    double step = 2.0 * std::numbers::pi * frequency / sample_rate;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = to_sample(gain * std::sin(step * double(i)));
    return AudioClip(std::move(name), sample_rate, 1, std::move(samples));
}

AudioClip AudioClip::noise(std::string name, double seconds, std::uint32_t seed, float amplitude,
                           int sample_rate) {
    auto frames = generated_frames(name, seconds, sample_rate, kMaxGeneratedSeconds);
    if (!frames) return AudioClip(std::move(name), kDefaultSampleRate, 1, {});
    double gain = std::clamp(double(amplitude), 0.0, 1.0);
    Random random(seed);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(*frames));
    // Stretches a random 0..1 to -1..1 before the gain is applied.
    for (auto& sample : samples) sample = to_sample(gain * (2.0 * random.value() - 1.0));
    return AudioClip(std::move(name), sample_rate, 1, std::move(samples));
}

AudioClip AudioClip::silence(std::string name, double seconds, int sample_rate) {
    // The name moves into the clip first, so the length check must read it from there. The frame
    // count is then set directly, giving a clip that is not empty yet has no sample buffer.
    AudioClip clip(std::move(name), kDefaultSampleRate, 1, {});
    auto frames = generated_frames(clip.name_, seconds, sample_rate, kMaxSilenceSeconds);
    if (!frames) return clip;
    clip.sample_rate_ = sample_rate;
    clip.frames_ = *frames;
    return clip;
}

// Adding sample_rate_ - 1 before the division rounds up, so a clip of even one frame lasts at
// least one tick. The mixer relies on that when it wraps loops by this length.
std::int64_t AudioClip::length_ticks() const {
    // frames * ticks-per-second stays far inside 64 bits for any clip a file or generator makes.
    return (frames_ * kTicksPerSecond + sample_rate_ - 1) / sample_rate_;
}

std::span<const std::int16_t> AudioClip::samples() const {
    if (!samples_) return {};
    return {samples_->data(), samples_->size()};
}

void AudioClip::describe(RecordBuilder<AudioClip>& r) {
    r.field("name", &AudioClip::name_);
}

}  // namespace engine
