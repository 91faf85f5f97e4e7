// Game time. The clock is kept in integer ticks so that waits add up exactly (120 frames of
// 1/60 s are 2 s, not a hair less). Clock sources are injectable: the real steady clock while
// playing, a virtual clock of fixed frames in tests, scenarios and the autopilot. Nothing else in
// the game reads a clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

inline constexpr std::int64_t kTicksPerSecond = 600000;
inline constexpr std::int64_t kFixedStepTicks = kTicksPerSecond / 50;  // 0.02 s
inline constexpr std::int64_t kMaxFrameTicks = kTicksPerSecond / 3;    // delta clamp

constexpr std::int64_t seconds_to_ticks(double s) {
    double t = s * double(kTicksPerSecond);
    return std::int64_t(t < 0 ? t - 0.5 : t + 0.5);
}
constexpr double ticks_to_seconds(std::int64_t t) {
    return double(t) / double(kTicksPerSecond);
}

// Where the length of each frame comes from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Ticks since the previous call (the first call returns the first frame's length).
    virtual std::int64_t next_frame_ticks() = 0;
    // A live reading between frames, for the frame pacer. A virtual clock has no time between
    // frames: it is not live, and sleeping on it returns at once.
    virtual bool live() const { return false; }
    virtual std::int64_t now_ticks() const { return 0; }
    virtual void sleep_milliseconds(int) {}
};

class RealClock final : public ClockSource {
public:
    RealClock();
    std::int64_t next_frame_ticks() override;
    bool live() const override { return true; }
    // Wall time in ticks since this clock was made; used by the frame pacer only.
    std::int64_t now_ticks() const override;
    void sleep_milliseconds(int milliseconds) override;

private:
    std::chrono::steady_clock::time_point start_;
    std::int64_t last_ = 0;
};

class VirtualClock final : public ClockSource {
public:
    explicit VirtualClock(std::int64_t frame_ticks = kTicksPerSecond / 60) : frame_(frame_ticks) {}
    std::int64_t next_frame_ticks() override { return frame_; }
    void set_frame_ticks(std::int64_t ticks) { frame_ = ticks; }
    std::int64_t frame_ticks() const { return frame_; }

private:
    std::int64_t frame_;
};

class Time {
public:
    // Scaled seconds since start-up (stops while the time scale is 0).
    double time() const { return ticks_to_seconds(scaled_); }
    // Seconds of this frame, scaled; the fixed step while fixed updates run.
    float delta_time() const;
    float unscaled_delta_time() const { return float(ticks_to_seconds(unscaled_delta_)); }
    float time_scale() const { return scale_; }
    void set_time_scale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    float fixed_delta_time() const { return float(ticks_to_seconds(kFixedStepTicks)); }
    // Unscaled seconds since start-up, not clamped.
    double realtime_since_startup() const { return ticks_to_seconds(realtime_); }
    std::uint64_t frame_count() const { return frame_; }
    bool in_fixed_step() const { return in_fixed_; }

    // 0 means the platform default.
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    std::int64_t scaled_ticks() const { return scaled_; }
    std::int64_t scaled_delta_ticks() const { return in_fixed_ ? kFixedStepTicks : scaled_delta_; }
    std::int64_t unscaled_ticks() const { return unscaled_; }
    std::int64_t realtime_ticks() const { return realtime_; }

    // Frame loop only: advances the clocks by one frame of `raw_ticks` and returns how many
    // fixed steps are due.
    int begin_frame(std::int64_t raw_ticks);
    void set_in_fixed_step(bool in_fixed) { in_fixed_ = in_fixed; }

private:
    std::int64_t scaled_ = 0, unscaled_ = 0, realtime_ = 0;
    std::int64_t scaled_delta_ = 0, unscaled_delta_ = 0;
    std::int64_t fixed_accumulator_ = 0;
    std::uint64_t frame_ = 0;
    float scale_ = 1.0f;
    bool in_fixed_ = false;
    int target_frame_rate_ = 0;
};

}  // namespace engine
