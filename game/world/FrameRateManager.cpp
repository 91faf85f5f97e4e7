/*
 * Moves a due time on by one frame period at each frame's end and, on a live clock, waits for it.
 * awake sets the first due time and starts pace, which calls wait_until_due; schedule_ carries the
 * state between frames.
 */
#include "game/world/FrameRateManager.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

constexpr double kSpinMargin = 0.01;  // seconds left to the spin after sleeping
constexpr double kStall = 0.25;       // a frame this late re-anchors the schedule

}  // namespace

void FrameRateManager::awake() {
    engine().system<engine::Renderer>().set_vsync(false);
    engine().time().set_target_frame_rate(MaxRate);
    schedule_ = now();
    CurrentFrameTime = float(schedule_);
    start_sequence(pace(), "pace");
}

double FrameRateManager::now() const {
    engine::ClockSource& clock = engine().clock();
    std::int64_t ticks = clock.live() ? clock.now_ticks() : engine().time().realtime_ticks();
    return engine::ticks_to_seconds(ticks);
}

engine::Sequence FrameRateManager::pace() {
    co_await engine::end_of_frame();
    for (;;) {
        co_await engine::end_of_frame();
        if (TargetFrameRate > 0) wait_until_due();
    }
}

void FrameRateManager::wait_until_due() {
    // Counts from the last due time, not from now, so a frame 5 ms late at 60 per second leaves
    // the next about 11.7 ms.
    schedule_ += 1.0 / TargetFrameRate;
    double t = now();
    if (t - schedule_ > kStall) schedule_ = t;
    CurrentFrameTime = float(schedule_);
    engine::ClockSource& clock = engine().clock();
    // Must come before the spin, which ends only if now() advances during it.
    if (!clock.live()) return;
    double slack = schedule_ - t - kSpinMargin;
    // Truncating rounds the sleep down: 2.7 ms of slack sleeps 2.
    if (slack > 0) clock.sleep_milliseconds(int(slack * 1000));
    while (now() < schedule_) {
    }
}

REGISTER_CLASS(FrameRateManager, "FrameRateManager") {
    b.field("MaxRate", &FrameRateManager::MaxRate)
        .field("TargetFrameRate", &FrameRateManager::TargetFrameRate)
        .field("CurrentFrameTime", &FrameRateManager::CurrentFrameTime);
    b.sequence("pace", &FrameRateManager::pace);
}

}  // namespace game
