// A run of the game: in a window or headless, playing from the start scene or flown by the
// autopilot, on the real clock (or on fixed frames for a screenshot). play() takes it through its
// steps, each a method of Play:
//   open   the window (or the headless platform) the command line asks for
//   build  the engine on its data folder and clock, its scenes and services, the drawing
//          backend, the start scene and the recording
//   frame  one frame: the platform's events, the window's size, the engine's frame, the drawing,
//          the pacing
//   close  the recording, the screenshot and the frame figures written; the run's exit code
// The headless autopilot run (autoplay_headless) shares the command line's choices below.
#pragma once

#include <filesystem>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/cli.h"
#include "engine/core/services.h"

namespace app {

// The game in a window or headless; the process's exit code.
int play(const Options& o);
// The autopilot, headless on the virtual clock; the process's exit code.
int autoplay_headless(const Options& o);

// What the command line chooses for a run.
engine::Device device_from(const Options& o, engine::Device device);
// The levels the autopilot flies, 1-based (every level unless --levels names some).
std::vector<int> autoplay_levels(const Options& o);
// The autopilot's own data folder unless --data-dir names one: it never plays on the player's
// saves.
std::filesystem::path autoplay_data_dir(const Options& o);

}  // namespace app
