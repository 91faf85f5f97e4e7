// The event pump: applies a platform's events to the engine - keys, gamepad and focus to Input,
// mouse and touch to the UI's pointer path, typing to the focused input field, F3 to the
// frame-time overlay - and gives the player's commands from keys and pad buttons. The game says
// which key gives which command (bind_key) and which pad button does what a key does
// (bind_button); a press runs the command (commands.h), whatever screen is up answering it there.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class EventPump {
public:
    explicit EventPump(Engine& engine) : engine_(engine) {}

    // Pressing `key` gives `command`.
    void bind_key(Key key, std::string command);
    // A gamepad button that gives what `key` gives.
    void bind_button(GamepadButton button, Key key);
    // Applies the events in order; false once the platform asked to quit.
    bool apply(const std::vector<PlatformEvent>& events);
    // Runs the command bound to `key`; false when none is bound or nothing did it.
    bool press_bound(Key key);

private:
    Engine& engine_;
    std::vector<std::pair<Key, std::string>> bindings_;
    std::vector<std::pair<GamepadButton, Key>> button_keys_;
    bool minimized_ = false;
};

}  // namespace engine
