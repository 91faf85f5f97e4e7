/*
 * Accumulates frame time while isRunning is set and rewrites the text only when the split into
 * minutes and seconds changes. start goes through ResetTimer, so counting begins at zero whatever
 * the scene stored.
 */
#include "game/world/LevelTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

namespace game {

LevelTimer::Clock LevelTimer::clock_of(float seconds) {
    // 75.4 / 60 is about 1.26, so 1 minute, and the remainder 15.4 gives 15 seconds.
    return {int(std::floor(seconds / 60)), int(std::floor(std::fmod(seconds, 60.0f)))};
}

std::string LevelTimer::format(Clock clock) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", clock.minutes, clock.seconds);
    return text;
}

std::string LevelTimer::format(float seconds) {
    return format(clock_of(seconds));
}

void LevelTimer::start() {
    ResetTimer();
}

void LevelTimer::update() {
    if (!isRunning) return;
    elapsedTime += engine().time().delta_time();
    Clock now = clock_of(elapsedTime);
    // shown_ starts empty, so the first running update writes; a different Text is filled without
    // waiting for the next second.
    if (now == shown_ && timerText.get() == shown_on_) return;
    shown_ = now;
    shown_on_ = timerText.get();
    timerText->text = format(now);
}

void LevelTimer::ResetTimer() {
    elapsedTime = 0;
    isRunning = true;
}

void LevelTimer::StopTimer() {
    isRunning = false;
}

REGISTER_CLASS(LevelTimer, "LevelTimer") {
    b.field("timerText", &LevelTimer::timerText)
        .field("elapsedTime", &LevelTimer::elapsedTime)
        .field("isRunning", &LevelTimer::isRunning);
    b.command("ResetTimer", &LevelTimer::ResetTimer).command("StopTimer", &LevelTimer::StopTimer);
}

}  // namespace game
