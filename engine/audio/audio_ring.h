// The hand-over between the game's thread, which mixes sound a frame at a time, and a sound
// device's thread, which asks for it in blocks of its own size: a single-producer,
// single-consumer ring of interleaved 16-bit frames, lock-free. The consumer waits until
// `prime` frames are buffered before it gives sound (and again after running dry), so the uneven
// frame-by-frame writes never reach the speaker as gaps; it drops the oldest frames beyond
// `most` so a long frame does not leave the sound late for good. Whatever it lacks it gives as
// silence.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AudioRing {
public:
    AudioRing(std::size_t capacity_frames, int channels, std::size_t prime, std::size_t most)
        : channels_(std::max(channels, 1)),
          capacity_(std::max<std::size_t>(capacity_frames, 1)),
          prime_(std::min(prime, capacity_)),
          most_(std::clamp(most, prime_, capacity_)),
          samples_(capacity_ * std::size_t(channels_)) {}

    int channels() const { return channels_; }
    std::size_t buffered() const { return std::size_t(written_.load() - read_.load()); }
    std::uint64_t frames_written() const { return written_.load(); }
    std::uint64_t frames_dropped() const { return dropped_.load(); }
    // Silent frames the consumer gave because the ring ran dry after it had primed.
    std::uint64_t frames_short() const { return short_.load(); }

    // Producer side. Appends whole frames; frames that do not fit are dropped (and counted).
    void write(std::span<const std::int16_t> samples) {
        std::uint64_t w = written_.load(std::memory_order_relaxed);
        std::uint64_t r = read_.load(std::memory_order_acquire);
        std::size_t frames = samples.size() / std::size_t(channels_);
        std::size_t room = capacity_ - std::size_t(w - r);
        std::size_t take = std::min(frames, room);
        for (std::size_t i = 0; i < take; ++i)
            copy_frame(&samples[i * std::size_t(channels_)], &samples_[slot(w + i)]);
        written_.store(w + take, std::memory_order_release);
        if (take < frames) dropped_.fetch_add(frames - take, std::memory_order_relaxed);
    }

    // Consumer side. Fills `out` (whole frames) with buffered sound, then silence.
    void read(std::span<std::int16_t> out) {
        std::uint64_t r = read_.load(std::memory_order_relaxed);
        std::uint64_t w = written_.load(std::memory_order_acquire);
        std::size_t have = std::size_t(w - r);
        if (have > most_) {
            dropped_.fetch_add(have - most_, std::memory_order_relaxed);
            r += have - most_;
            have = most_;
        }
        if (!flowing_ && have >= prime_ && have > 0) flowing_ = true;
        std::size_t frames = out.size() / std::size_t(channels_);
        std::size_t give = flowing_ ? std::min(frames, have) : 0;
        for (std::size_t i = 0; i < give; ++i)
            copy_frame(&samples_[slot(r + i)], &out[i * std::size_t(channels_)]);
        std::fill(out.begin() + std::ptrdiff_t(give * std::size_t(channels_)), out.end(),
                  std::int16_t(0));
        if (flowing_ && give < frames) {
            short_.fetch_add(frames - give, std::memory_order_relaxed);
            flowing_ = false;
        }
        read_.store(r + give, std::memory_order_release);
    }

private:
    std::size_t slot(std::uint64_t frame) const {
        return std::size_t(frame % capacity_) * std::size_t(channels_);
    }
    void copy_frame(const std::int16_t* from, std::int16_t* to) const {
        std::copy(from, from + channels_, to);
    }

    const int channels_;
    const std::size_t capacity_, prime_, most_;
    std::vector<std::int16_t> samples_;
    std::atomic<std::uint64_t> written_{0}, read_{0}, dropped_{0}, short_{0};
    bool flowing_ = false;  // the consumer's own: it has primed and not yet run dry
};

}  // namespace engine
