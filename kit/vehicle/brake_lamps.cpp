/*
 * Each late_update mirrors the controller's braking state onto the lamp object, switching it only
 * when the two differ.
 */
#include "kit/vehicle/brake_lamps.h"

#include "kit/vehicle/vehicle_controller.h"

namespace kit {

void BrakeLamps::late_update() {
    engine::GameObject* lit = lamps.get();
    if (!lit) return;
    const VehicleController* controller = game_object().get_component<VehicleController>();
    bool on = controller && controller->braking();
    // Compares the object's own flag, so a hidden parent causes no repeated switching.
    if (lit->active_self() != on) lit->set_active(on);
}

void BrakeLamps::bind(engine::ClassBuilder<BrakeLamps>& b) {
    b.field("lamps", &BrakeLamps::lamps);
}

REGISTER_CLASS(BrakeLamps, "BrakeLamps") {
    BrakeLamps::bind(b);
}

}  // namespace kit
