/*
 * Turns polled gamepad snapshots into events by comparing them with the values kept from the
 * previous read. A connection change is reported first and resets those values, then buttons and
 * axes are compared in table order. An unchanged reading adds nothing to the output.
 */
#include "engine/platform/gamepad_reader.h"

#include <utility>

namespace engine {

namespace {

// Pairs an index in the reading with an engine button. Indices 6 and 7 are left out because kAxes
// reads them as triggers.
constexpr std::array<std::pair<std::size_t, GamepadButton>, 8> kButtons = {{
    {0, GamepadButton::south},
    {1, GamepadButton::east},
    {2, GamepadButton::west},
    {3, GamepadButton::north},
    {4, GamepadButton::left_shoulder},
    {5, GamepadButton::right_shoulder},
    {8, GamepadButton::back},
    {9, GamepadButton::start},
}};

struct AxisSource {
    bool from_button;  // a trigger: an analog button's travel
    std::size_t index;
    GamepadAxis axis;
    float sign;  // the standard layout's y axes point down; the engine's point up
};

constexpr std::array<AxisSource, 6> kAxes = {{
    {false, 0, GamepadAxis::left_x, 1},
    {false, 1, GamepadAxis::left_y, -1},
    {false, 2, GamepadAxis::right_x, 1},
    {false, 3, GamepadAxis::right_y, -1},
    {true, 6, GamepadAxis::left_trigger, 1},
    {true, 7, GamepadAxis::right_trigger, 1},
}};

template <class T>
T at(const std::vector<T>& values, std::size_t i) {
    // A reading with fewer entries than the tables expect counts as released or zero.
    return i < values.size() ? values[i] : T{};
}

}  // namespace

void GamepadReader::read(const GamepadReading& now, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    if (now.connected != connected_) {
        connected_ = now.connected;
        // Clearing makes a button already held on reconnection produce a fresh down event.
        buttons_ = {};
        axes_ = {};
        PlatformEvent e;
        e.type = T::gamepad_connected;
        e.down = connected_;
        out.push_back(e);
    }
    if (!connected_) return;
    for (const auto& [index, button] : kButtons) {
        const bool down = at(now.pressed, index);
        bool& held = buttons_[std::size_t(button)];
        if (down == held) continue;
        held = down;
        PlatformEvent e;
        e.type = T::gamepad_button;
        e.button = button;
        e.down = down;
        out.push_back(e);
    }
    for (const AxisSource& source : kAxes) {
        const float value = source.sign * (source.from_button ? at(now.values, source.index)
                                                              : at(now.axes, source.index));
        float& last = axes_[std::size_t(source.axis)];
        // Exact comparison with no dead zone, so the smallest change is sent. A resting y axis
        // negates to -0, which equals 0 and stays silent; 0.5 is sent as -0.5.
        if (value == last) continue;
        last = value;
        PlatformEvent e;
        e.type = T::gamepad_axis;
        e.axis = source.axis;
        e.value = value;
        out.push_back(e);
    }
}

}  // namespace engine
