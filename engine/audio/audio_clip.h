// A sound as the game holds it: a name, a sample rate and either interleaved 16-bit samples or
// only a length (silence). Clips are values: copies share one immutable sample buffer, so a field,
// a voice and a playlist can each hold the same clip cheaply. Clips are made in code (tone, noise,
// silence) or read from small WAV files (wav.h). A clip is a record of the class database, so
// behaviours can hold clips and lists of clips as fields.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    // Longest clip that tone() and noise() make; longer requests give the empty clip.
    static constexpr double kMaxGeneratedSeconds = 600;
    // Longest silence(); it holds no samples, so only the arithmetic of its length bounds it.
    static constexpr double kMaxSilenceSeconds = 86400;

    // The empty clip: no sound, length 0.
    AudioClip() = default;
    // A clip of interleaved samples; a sample count that is not a whole number of frames drops the
    // partial frame. A rate or channel count below 1 gives an empty clip (with a log line).
    AudioClip(std::string name, int sample_rate, int channels, std::vector<std::int16_t> samples);

    // A sine wave; amplitude is a fraction of full scale (clamped to 0..1).
    static AudioClip tone(std::string name, double frequency, double seconds,
                          float amplitude = 0.5f, int sample_rate = kDefaultSampleRate);
    // White noise drawn from its own generator seeded with `seed`: the same seed gives the same
    // samples, and the game's random sequence is not disturbed.
    static AudioClip noise(std::string name, double seconds, std::uint32_t seed,
                           float amplitude = 0.5f, int sample_rate = kDefaultSampleRate);
    // A length of silence; it holds no samples.
    static AudioClip silence(std::string name, double seconds,
                             int sample_rate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    double length() const { return double(frames_) / double(sample_rate_); }
    // The length in engine ticks, rounded up: a clip has played when this many have passed.
    std::int64_t length_ticks() const;
    // Interleaved samples; empty for silence and for the empty clip.
    std::span<const std::int16_t> samples() const;

    static void describe(RecordBuilder<AudioClip>& r);

private:
    std::string name_;
    int sample_rate_ = kDefaultSampleRate;
    int channels_ = 1;
    std::int64_t frames_ = 0;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
};

}  // namespace engine
