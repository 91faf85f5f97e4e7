/*
 * Turns raw frame lengths into the game's clocks. Each frame, begin_frame takes a length in ticks,
 * clamps and scales it, and pays the scaled part out as whole fixed steps, carrying the remainder
 * over.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

std::int64_t RealClock::now_ticks() const {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now() - start_)
                  .count();
    // The product would overflow 64 bits after a little over four hours.
    return std::int64_t((__int128(ns) * kTicksPerSecond) / 1000000000);
}

void RealClock::sleep_milliseconds(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t RealClock::next_frame_ticks() {
    std::int64_t now = now_ticks();
    std::int64_t delta = now - last_;
    last_ = now;
    return delta;
}

float Time::delta_time() const {
    if (in_fixed_) return fixed_delta_time();
    return float(ticks_to_seconds(scaled_delta_));
}

int Time::begin_frame(std::int64_t raw_ticks) {
    ++frame_;
    raw_ticks = std::max<std::int64_t>(raw_ticks, 0);
    realtime_ += raw_ticks;
    // Only realtime_ keeps the full length. A frame of 600000 ticks adds 200000 here; at scale 1
    // with an empty accumulator that makes 16 fixed steps and leaves 8000 ticks.
    unscaled_delta_ = std::min(raw_ticks, kMaxFrameTicks);
    unscaled_ += unscaled_delta_;
    scaled_delta_ = std::llround(double(unscaled_delta_) * double(scale_));
    scaled_ += scaled_delta_;
    fixed_accumulator_ += scaled_delta_;
    int steps = int(fixed_accumulator_ / kFixedStepTicks);
    fixed_accumulator_ -= std::int64_t(steps) * kFixedStepTicks;
    return steps;
}

}  // namespace engine
