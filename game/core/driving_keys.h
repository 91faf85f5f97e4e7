// The driving commands and the keys and pad buttons that give them, in the city and off-road
// levels alike: Escape pauses and resumes, H sounds the horn, E works the engine, L turns the
// lamps on or off; on a gamepad Start pauses and resumes, Y (north) is the engine, X (west) the
// horn and the right shoulder the lamps. Each driving screen says what its commands do there
// (Mode1Gameplay and the off-road Gameplay register them as they start), so a key works whether
// or not the screen shows the button for it, and wherever the button stands.
#pragma once

#include <string_view>

#include "engine/platform/event_pump.h"

namespace game {

namespace commands {
inline constexpr std::string_view pause = "pause";  // pause, or resume when paused
inline constexpr std::string_view horn = "horn";
inline constexpr std::string_view engine = "engine";  // the engine's button: start or stop
inline constexpr std::string_view lamps = "lamps";    // headlamps on when off, off when on
}  // namespace commands

void bind_driving_keys(engine::EventPump& pump);

}  // namespace game
