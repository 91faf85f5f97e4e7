// Gamepads that are read rather than heard (the browser's Gamepad API is polled once a frame):
// each reading of a pad in the standard layout is compared with the one before, and the
// changes become the same platform events the SDL backend sends - connected, a button down or
// up, an axis's new value - with the engine's y axes pointing up.
//
// The standard layout: buttons 0-3 south, east, west, north; 4 and 5 the shoulders; 6 and 7 the
// analog triggers (they become the trigger axes, 0 to 1); 8 back; 9 start; the rest (stick
// presses, d-pad, home) are not the engine's. Axes 0-3 the left stick's x and y, the right's x
// and y, y pointing down. A pad that is gone reads as not connected: the event says so and the
// next connection starts from everything released.
#pragma once

#include <array>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

struct GamepadReading {
    bool connected = false;
    std::vector<bool> pressed;  // per standard button
    std::vector<float> values;  // per standard button, 0 to 1 (the triggers' travel)
    std::vector<float> axes;    // per standard axis, -1 to 1, y down
};

class GamepadReader {
public:
    // Appends the events of what changed since the last reading.
    void read(const GamepadReading& now, std::vector<PlatformEvent>& out);

private:
    bool connected_ = false;
    std::array<bool, std::size_t(GamepadButton::count_)> buttons_{};
    std::array<float, std::size_t(GamepadAxis::count_)> axes_{};
};

}  // namespace engine
