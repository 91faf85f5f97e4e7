// The keys that press on-screen buttons of the game (E the engine, H the horn, L the lamps, Escape
// pause and resume), bound on every event pump that plays the game: in a window, in the
// autopilot's runs and in replays, so a recorded key press does the same everywhere.
#pragma once

#include "engine/platform/event_pump.h"

namespace app {

void bind_game_keys(engine::EventPump& pump);

}  // namespace app
