/*
 * Binds keys to named commands and pad buttons to those same keys, so a button gives whatever
 * command its key gives.
 */
#include "game/core/driving_keys.h"

#include <string>

namespace game {

void bind_driving_keys(engine::EventPump& pump) {
    pump.bind_key(engine::Key::escape, std::string(commands::pause));
    pump.bind_key(engine::Key::h, std::string(commands::horn));
    pump.bind_key(engine::Key::e, std::string(commands::engine));
    pump.bind_key(engine::Key::l, std::string(commands::lamps));
    // Buttons name a key, not a command: moving a command to another key above means changing its
    // button here too.
    pump.bind_button(engine::GamepadButton::start, engine::Key::escape);
    pump.bind_button(engine::GamepadButton::north, engine::Key::e);
    pump.bind_button(engine::GamepadButton::west, engine::Key::h);
    pump.bind_button(engine::GamepadButton::right_shoulder, engine::Key::l);
}

}  // namespace game
