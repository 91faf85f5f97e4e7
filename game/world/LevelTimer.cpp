/*
 * Adds up frame time while running and rewrites the text in each such update; once stopped, the
 * last reading stays.
 */
#include "game/world/LevelTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

namespace game {

std::string LevelTimer::format(float seconds) {
    char text[32];
    // Floors both parts, so 59.9 s shows "00:59" and not "00:60".
    std::snprintf(text, sizeof text, "%02d:%02d", int(std::floor(seconds / 60)),
                  int(std::floor(std::fmod(seconds, 60.0f))));
    return text;
}

void LevelTimer::start() {
    // Overrides any elapsedTime or isRunning set in the scene.
    ResetTimer();
}

void LevelTimer::update() {
    if (!isRunning) return;
    elapsedTime += engine().time().delta_time();
    timerText->text = format(elapsedTime);
}

// Also restarts a stopped timer, from zero.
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
