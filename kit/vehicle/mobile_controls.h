// The on-screen driving controls of the vehicle kit: of its two sets, the touch steering buttons
// and the steering wheel, it shows the one of the kit's control type, and switches at once when
// the control type changes (VehicleKit::set_control_type). The pedals stay in both.
#pragma once

#include "engine/core/object.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit {

class MobileControls final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> touch_buttons;   // shown for ControlType::touch_buttons
    engine::Ref<engine::GameObject> steering_wheel;  // shown for ControlType::steering_wheel

    void awake() override;
    void on_destroy() override;
    void show(ControlType type);

private:
    int listener_ = 0;
};

}  // namespace kit
