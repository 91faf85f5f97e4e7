// The keys that press the driving screens' buttons in a window, in the city and off-road levels
// alike: E the engine, H the horn, L the lamps, V the camera, Escape pause and resume. The engine
// and the lamps are switches of two buttons (on and off): the key presses the one that changes the
// state. On a gamepad: Start pauses and resumes, Y (north) is the engine, X (west) the horn, the
// right shoulder the lamps, Back (select) the camera.
#pragma once

#include "engine/platform/event_pump.h"

namespace game {

void bind_driving_keys(engine::EventPump& pump);

}  // namespace game
