// The event pump: applies a platform's events to the engine - keys, gamepad and focus to Input,
// mouse and touch to the UI's pointer path, typing to the focused input field, F3 to the
// frame-time overlay - and presses on-screen buttons from keys. The game says which keys press
// which buttons (bind_key); a bound key clicks, at its centre, the first button of its list that
// is showing, exactly as a pointer would (so a panel over the button takes the click instead).
// A list can be chosen at each press, for a switch shown as two buttons (on and off).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class EventPump {
public:
    explicit EventPump(Engine& engine) : engine_(engine) {}

    using ButtonChoice = std::function<std::vector<std::string>()>;

    // Pressing `key` clicks the first of `buttons` (object names) that is active.
    void bind_key(Key key, std::vector<std::string> buttons);
    // Pressing `key` clicks the first active one of the buttons `choose` names then.
    void bind_key(Key key, ButtonChoice choose);
    // Applies the events in order; false once the platform asked to quit.
    bool apply(const std::vector<PlatformEvent>& events);
    // A gamepad button that presses what `key` presses.
    void bind_button(GamepadButton button, Key key);
    // Clicks the first active button bound to `key`; false when none is showing.
    bool press_bound(Key key);

private:
    Engine& engine_;
    std::vector<std::pair<Key, ButtonChoice>> bindings_;
    std::vector<std::pair<GamepadButton, Key>> button_keys_;
    bool minimized_ = false;
};

}  // namespace engine
