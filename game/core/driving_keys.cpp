/*
 * Binds keys to lists of button names. For the engine and the lamps the list comes from a function
 * that reads the current state when called, so it follows changes made by other means. Gamepad
 * buttons are bound to keys and so share their choice.
 */
#include "game/core/driving_keys.h"

#include "game/career/Mode1Gameplay.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

void bind_driving_keys(engine::EventPump& pump) {
    using Names = std::vector<std::string>;
    pump.bind_key(engine::Key::e, [] {
        kit::VehicleController* bus = kit::VehicleKit::instance().active_vehicle();
        // Without an active vehicle the engine counts as stopped.
        return bus && bus->engine_running() ? Names{"Engine_OFF"}
                                            : Names{"Engine_Button1", "Engine_ON"};
    });
    pump.bind_key(engine::Key::l, [] {
        Mode1Gameplay* level = Mode1Gameplay::instance.get().get();
        bool on = false;
        // A missing reference met while looking up the lamps leaves `on` false, as does having no
        // level, so the key then means HeadlightON.
        try {
            on = level && level->of_bus(level->Headlights).active_self();
        } catch (const engine::MissingReference&) {
        }
        return on ? Names{"HeadlightOFF"} : Names{"HeadlightON"};
    });
    pump.bind_key(engine::Key::h, Names{"Horn"});
    pump.bind_key(engine::Key::escape, Names{"Resume", "Pause"});
    pump.bind_button(engine::GamepadButton::start, engine::Key::escape);
    pump.bind_button(engine::GamepadButton::north, engine::Key::e);
    pump.bind_button(engine::GamepadButton::west, engine::Key::h);
    pump.bind_button(engine::GamepadButton::right_shoulder, engine::Key::l);
}

}  // namespace game
