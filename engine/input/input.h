// Input: the state of the keyboard and of one gamepad, as the platform last reported it. The
// window layer (SDL2) feeds it each frame; headless runs, tests, scenarios and the autopilot feed
// it from code, so every consumer reads input through this one struct and a replay is the same
// sequence of set_* calls. Held per engine: `engine.system<engine::Input>()`.
//
// Contract: a state set before a frame is what that frame reads. `pressed` is true in the frames
// between a key going down and the end of the first frame that could see it (edge detection
// happens in frame_end). Axes: sticks -1…1 with x to the right and y up (the SDL feeder flips
// SDL's downward y), triggers 0…1. No dead zone is applied here: that is the consumer's choice.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/engine.h"

namespace engine {

enum class Key : unsigned char {
    w,
    a,
    s,
    d,
    up,
    down,
    left,
    right,
    space,
    left_shift,
    enter,
    escape,
    e,
    h,
    l,
    p,
    f3,
    x,
    z,
    c,
    v,
    count_
};

enum class GamepadButton : unsigned char {
    south,
    east,
    west,
    north,
    left_shoulder,
    right_shoulder,
    back,
    start,
    count_
};

enum class GamepadAxis : unsigned char {
    left_x,
    left_y,
    right_x,
    right_y,
    left_trigger,
    right_trigger,
    count_
};

class Input final : public EngineSystem {
public:
    explicit Input(Engine&) {}

    // --- fed by the platform layer or by code
    void set_key(Key key, bool down) { keys_[index(key)] = down; }
    void set_button(GamepadButton button, bool down) { buttons_[index(button)] = down; }
    // Values outside the axis's range are clamped.
    void set_axis(GamepadAxis axis, float value);
    void set_gamepad_connected(bool connected) { gamepad_connected_ = connected; }
    // Everything up, every axis 0 (focus lost, gamepad unplugged, a test's reset).
    void release_all();

    // --- read by consumers
    bool key(Key key) const { return keys_[index(key)]; }
    bool key_pressed(Key key) const { return keys_[index(key)] && !previous_keys_[index(key)]; }
    bool button(GamepadButton button) const { return buttons_[index(button)]; }
    bool button_pressed(GamepadButton button) const {
        return buttons_[index(button)] && !previous_buttons_[index(button)];
    }
    float axis(GamepadAxis axis) const { return axes_[index(axis)]; }
    bool gamepad_connected() const { return gamepad_connected_; }

    void frame_end() override;

private:
    template <class E>
    static constexpr std::size_t index(E e) {
        return static_cast<std::size_t>(e);
    }

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::count_);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::count_);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(GamepadAxis::count_);

    std::array<bool, kKeys> keys_{}, previous_keys_{};
    std::array<bool, kButtons> buttons_{}, previous_buttons_{};
    std::array<float, kAxes> axes_{};
    bool gamepad_connected_ = false;
};

}  // namespace engine
