/*
 * Applies the kit's current control type on waking, then listens for changes until the object is
 * destroyed.
 */
#include "kit/vehicle/mobile_controls.h"

#include "engine/core/registry.h"

namespace kit {

void MobileControls::awake() {
    VehicleKit& kit = VehicleKit::instance();
    show(kit.control_type());
    // The callback holds a bare this, so the id is kept for on_destroy to remove it.
    listener_ = kit.on_control_type_changed(*this, [this](ControlType type) { show(type); });
}

void MobileControls::on_destroy() {
    // An id of 0 stands for no subscription.
    if (listener_) VehicleKit::instance().remove_listener(listener_);
    listener_ = 0;
}

void MobileControls::show(ControlType type) {
    if (touch_buttons) touch_buttons->set_active(type == ControlType::touch_buttons);
    if (steering_wheel) steering_wheel->set_active(type == ControlType::steering_wheel);
}

REGISTER_CLASS(MobileControls, "MobileControls") {
    b.field("touch_buttons", &MobileControls::touch_buttons)
        .field("steering_wheel", &MobileControls::steering_wheel);
}

}  // namespace kit
