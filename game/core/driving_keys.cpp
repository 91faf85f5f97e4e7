#include "game/core/driving_keys.h"

#include "game/career/Mode1Gameplay.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

// Each list names the buttons of both driving screens, the city's first and the off-road one's
// after: only the live level's are showing, and the first of those is pressed.
void bind_driving_keys(engine::EventPump& pump) {
    using Names = std::vector<std::string>;
    pump.bind_key(engine::Key::e, [] {
        kit::VehicleController* bus = kit::VehicleKit::instance().active_vehicle();
        return bus && bus->engine_running() ? Names{"Engine_OFF", "enginestart"}
                                            : Names{"Engine_Button1", "Engine_ON", "enginestart"};
    });
    pump.bind_key(engine::Key::l, [] {
        // Off the city, the lamps' switch shows only the button that changes them.
        Mode1Gameplay* level = Mode1Gameplay::instance.get().get();
        if (!level) return Names{"HeadlightOFF", "HeadlightON"};
        bool on = false;
        try {
            on = level->of_bus(level->Headlights).active_self();
        } catch (const engine::MissingReference&) {
        }
        return on ? Names{"HeadlightOFF"} : Names{"HeadlightON"};
    });
    pump.bind_key(engine::Key::h, Names{"Horn", "horn"});
    pump.bind_key(engine::Key::v, Names{"CameraView"});
    pump.bind_key(engine::Key::escape, Names{"Resume", "Pause", "resume", "pause"});
    pump.bind_button(engine::GamepadButton::start, engine::Key::escape);
    pump.bind_button(engine::GamepadButton::north, engine::Key::e);
    pump.bind_button(engine::GamepadButton::west, engine::Key::h);
    pump.bind_button(engine::GamepadButton::right_shoulder, engine::Key::l);
    pump.bind_button(engine::GamepadButton::back, engine::Key::v);
}

}  // namespace game
