// busgame --autoplay: the autopilot plays the chosen career or off-road levels one after the
// other, each from a fresh load of the level scene, and prints one table row per level. A level
// that does not reach its completion panel within the bound of game time fails it.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace app {

struct AutoplayLevel {
    int number = 0;  // 1..10, as the player sees it
    bool completed = false;
    double game_seconds = 0, wall_seconds = 0;
    float metres = 0;
    int cash = 0, checkpoints = 0, events = 0;
    // Frames shown through the chase camera (its chase or high view), and those of them where
    // scenery stood between the camera and the bus.
    int chase_frames = 0, hidden_frames = 0;
};

// Levels "1-10", "3", "2,5-7" → 1-based numbers; an empty list and an error text for a bad one.
std::vector<int> parse_level_list(const std::string& text, std::string& error);

// Runs one frame after applying the autopilot's events for it (a window also draws it, and
// polls and applies its own); false when the player closed the window.
using AutoplayFrame = std::function<bool(const std::vector<engine::PlatformEvent>&)>;

// Plays `levels` on `engine`, each from a load of the level scene. With `chase_keeps_clear`
// false the chase camera stands at its follow pose whatever is in the way (what its clearing
// saves shows in the hidden frames).
std::vector<AutoplayLevel> autoplay_career(engine::Engine& engine, const std::vector<int>& levels,
                                           const AutoplayFrame& frame,
                                           bool chase_keeps_clear = true);

// The same for the off-road levels, in the scene "OffRoad".
std::vector<AutoplayLevel> autoplay_offroad(engine::Engine& engine, const std::vector<int>& levels,
                                            const AutoplayFrame& frame,
                                            bool chase_keeps_clear = true);

void print_autoplay_table(const std::vector<AutoplayLevel>& rows, std::ostream& out);

// Every level completed.
bool autoplay_passed(const std::vector<AutoplayLevel>& rows);

}  // namespace app
