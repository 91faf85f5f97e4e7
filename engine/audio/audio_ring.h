// The hand-over between the game's thread, which mixes sound a frame at a time, and a sound
// device's thread, which asks for it in blocks of its own size: a single-producer,
// single-consumer ring of interleaved 16-bit frames, lock-free.
//
// The game writes one frame's stretch at a time, so at 15 frames a second a write holds about
// 67 ms of sound and the device reads several blocks between two writes. The ring's limits
// follow the steady write: the largest of the last four writes but one, so a single long frame
// (a stall) does not count. The writes have settled once four have been made and that steady
// write is at most twice the smallest of the four; the long frames of a scene's load and its
// first draws (a third of a second each, two or three in a row) have not.
// - the consumer waits until the writes have settled (or eight writes have come while it
//   waited, so a frame rate that never settles still sounds) and `prime` frames, and at least
//   two steady writes and one of its own blocks (up to half the ring), are buffered before it
//   gives sound (and again after running dry), so the uneven writes never reach the speaker as
//   gaps and the sound does not start at the lag the long frames would need. Frames beyond that
//   which wait before the sound starts are skipped unheard (while it waits it keeps at most half
//   the ring, the newest, so every write fits);
// - while playing, once more than `most` frames, and more than five steady writes and two
//   blocks, wait (the device falling behind), it drops the oldest down to the priming, so the
//   sound is not left late for good, while the ordinary swing of a slow frame rate is never cut.
// Whatever it lacks it gives as silence. With an `edge` of n frames the sound fades in over n
// frames when it starts, fades out over the last n frames it has when it runs dry, and crosses
// over n frames where frames are dropped, so none of them is heard as a click.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AudioRing {
public:
    AudioRing(std::size_t capacity_frames, int channels, std::size_t prime, std::size_t most,
              std::size_t edge = 0)
        : channels_(std::max(channels, 1)),
          capacity_(std::max<std::size_t>(capacity_frames, 1)),
          prime_(std::min(prime, capacity_)),
          most_(std::clamp(most, prime_, capacity_)),
          edge_(edge),
          samples_(capacity_ * std::size_t(channels_)) {}

    int channels() const { return channels_; }
    std::size_t buffered() const { return std::size_t(written_.load() - read_.load()); }
    std::uint64_t frames_written() const { return written_.load(); }
    // Frames lost while the sound played: beyond `most`, or beyond a full ring.
    std::uint64_t frames_dropped() const { return dropped_.load(); }
    // Frames skipped unheard before the sound started.
    std::uint64_t frames_skipped() const { return skipped_.load(); }
    // Silent frames the consumer gave because the ring ran dry after it had primed.
    std::uint64_t frames_short() const { return short_.load(); }
    // The largest of the last four writes but one, in frames.
    std::size_t steady_write() const { return steady_write_.load(); }

    // Producer side. Appends whole frames; frames that do not fit are dropped (and counted).
    void write(std::span<const std::int16_t> samples) {
        std::uint64_t w = written_.load(std::memory_order_relaxed);
        std::uint64_t r = read_.load(std::memory_order_acquire);
        std::size_t frames = samples.size() / std::size_t(channels_);
        note_write(frames);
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
        std::size_t frames = out.size() / std::size_t(channels_);
        std::size_t steady = steady_write();
        std::size_t prime = std::min(std::max(prime_, 2 * steady + frames), capacity_ / 2);
        std::size_t most = std::min(std::max(most_, 5 * steady + 2 * frames), capacity_);
        const std::uint64_t dropped_from = r;
        bool starting = false, dropping = false;
        if (!flowing_ && have > capacity_ / 2) {
            // Waiting for the writes to settle: the oldest go, so the newest always fit.
            skipped_.fetch_add(have - capacity_ / 2, std::memory_order_relaxed);
            r += have - capacity_ / 2;
            have = capacity_ / 2;
        }
        const std::uint64_t writes = writes_.load(std::memory_order_acquire);
        const bool settled = settled_.load(std::memory_order_relaxed) ||
                             writes - waiting_since_ >= kMostWritesWaited;
        if (!flowing_ && settled && have >= prime && have > 0) {
            skipped_.fetch_add(have - prime, std::memory_order_relaxed);
            r += have - prime;
            have = prime;
            flowing_ = starting = true;
        } else if (flowing_ && have > most) {
            dropping = true;
            dropped_.fetch_add(have - prime, std::memory_order_relaxed);
            r += have - prime;
            have = prime;
        }
        std::size_t give = flowing_ ? std::min(frames, have) : 0;
        for (std::size_t i = 0; i < give; ++i)
            copy_frame(&samples_[slot(r + i)], &out[i * std::size_t(channels_)]);
        std::fill(out.begin() + std::ptrdiff_t(give * std::size_t(channels_)), out.end(),
                  std::int16_t(0));
        soften_edges(out, give, starting, dropping, dropped_from, flowing_ && give < frames);
        if (flowing_ && give < frames) {
            short_.fetch_add(frames - give, std::memory_order_relaxed);
            flowing_ = false;
            waiting_since_ = writes;
        }
        read_.store(r + give, std::memory_order_release);
    }

private:
    static constexpr std::size_t kRecentWrites = 4;
    static constexpr std::uint64_t kMostWritesWaited = 8;

    // The producer's record of its last writes, published for the consumer; an empty write
    // (a frame shorter than one output frame) says nothing of the frame rate.
    void note_write(std::size_t frames) {
        if (frames == 0) return;
        recent_[std::size_t(writes_made_ % kRecentWrites)] = frames;
        ++writes_made_;
        std::array<std::size_t, kRecentWrites> sizes = recent_;
        std::size_t count = std::size_t(std::min<std::uint64_t>(writes_made_, kRecentWrites));
        std::sort(sizes.begin(), sizes.begin() + std::ptrdiff_t(count));
        std::size_t steady = sizes[count >= 2 ? count - 2 : 0];
        steady_write_.store(steady, std::memory_order_relaxed);
        settled_.store(count == kRecentWrites && steady <= 2 * sizes[0], std::memory_order_relaxed);
        writes_.store(writes_made_, std::memory_order_release);
    }
    std::size_t slot(std::uint64_t frame) const {
        return std::size_t(frame % capacity_) * std::size_t(channels_);
    }
    void copy_frame(const std::int16_t* from, std::int16_t* to) const {
        std::copy(from, from + channels_, to);
    }
    // The fades of the `given` frames in `out`: in when the sound starts, across from the
    // dropped frames from `dropped_from` on when `dropping`, out over the last when dry.
    void soften_edges(std::span<std::int16_t> out, std::size_t given, bool starting, bool dropping,
                      std::uint64_t dropped_from, bool dry) const {
        std::size_t edge = std::min(edge_, given);
        auto blend = [&](std::size_t i, float keep, const std::int16_t* other, float take) {
            for (int c = 0; c < channels_; ++c) {
                std::int16_t& v = out[i * std::size_t(channels_) + std::size_t(c)];
                v = std::int16_t(float(v) * keep + (other ? float(other[c]) * take : 0.0f));
            }
        };
        for (std::size_t i = 0; i < edge; ++i) {
            float t = float(i + 1) / float(edge + 1);
            if (starting)
                blend(i, t, nullptr, 0);
            else if (dropping)
                blend(i, t, &samples_[slot(dropped_from + i)], 1 - t);
        }
        if (dry)
            for (std::size_t i = 0; i < edge; ++i)
                blend(given - 1 - i, float(i + 1) / float(edge + 1), nullptr, 0);
    }

    const int channels_;
    const std::size_t capacity_, prime_, most_, edge_;
    std::vector<std::int16_t> samples_;
    std::atomic<std::uint64_t> written_{0}, read_{0}, dropped_{0}, skipped_{0}, short_{0};
    std::atomic<std::size_t> steady_write_{0};
    std::atomic<bool> settled_{false};
    std::atomic<std::uint64_t> writes_{0};
    // The producer's own.
    std::array<std::size_t, kRecentWrites> recent_{};
    std::uint64_t writes_made_ = 0;
    // The consumer's own: it has primed and not yet run dry; the writes made when it last did.
    bool flowing_ = false;
    std::uint64_t waiting_since_ = 0;
};

}  // namespace engine
