/*
 * Ties the button on this object to whichever vehicle the kit reports as active. A click only asks
 * for a swap; the label is rewritten each frame from the vehicle's own gear, so a refused swap, or
 * one made by holding the brake, still shows correctly.
 */
#include "kit/vehicle/gear_switch.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit {

void GearSwitch::awake() {
    if (auto* button = game_object().get_component<engine::ui::Button>())
        button->add_listener([] {
            if (VehicleController* v = VehicleKit::instance().active_vehicle()) v->toggle_gear();
        });
    if (engine::Transform* label = transform().find("Label"))
        label_ = label->game_object().get_component<engine::ui::Text>();
}

void GearSwitch::update() {
    engine::ui::Text* label = label_.get();
    if (!label) return;
    VehicleController* v = VehicleKit::instance().active_vehicle();
    // Without an active vehicle the label shows a white D.
    bool reverse = v && v->reversing();
    label->text.assign(1, reverse ? 'R' : 'D');
    label->color = reverse ? engine::Color{1, 0.7f, 0.1f, 1} : engine::Color{1, 1, 1, 1};
}

REGISTER_CLASS(GearSwitch, "GearSwitch") {}

}  // namespace kit
