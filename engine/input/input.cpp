/*
 * Clamps axis values, clears the current input state, and at the end of a frame saves keys and
 * buttons as the previous state that key_pressed and button_pressed compare with.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::set_axis(GamepadAxis axis, float value) {
    bool trigger = axis == GamepadAxis::left_trigger || axis == GamepadAxis::right_trigger;
    axes_[index(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::release_all() {
    keys_.fill(false);
    buttons_.fill(false);
    axes_.fill(0.0f);
}

void Input::frame_end() {
    previous_keys_ = keys_;
    previous_buttons_ = buttons_;
}

}  // namespace engine
