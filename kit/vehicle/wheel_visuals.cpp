/*
 * Copies each wheel's pose from the controller on the same object into the drawn wheel's local
 * transform, skipping empty entries without shifting the indices of the rest.
 */
#include "kit/vehicle/wheel_visuals.h"

#include "kit/vehicle/vehicle_controller.h"

namespace kit {

void WheelVisuals::update() {
    const VehicleController* controller = game_object().get_component<VehicleController>();
    if (!controller) return;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::GameObject* wheel = wheels[i].get();
        if (!wheel) continue;
        WheelPose pose = controller->wheel_pose(int(i));
        wheel->transform().set_local_position(pose.centre);
        // Roll applies first, about the axle, then steer turns the rolling wheel about y; in the
        // other order the roll would tilt the steering axis.
        wheel->transform().set_local_rotation(engine::Quat::axis_angle({0, 1, 0}, pose.steer) *
                                              engine::Quat::axis_angle({1, 0, 0}, pose.roll));
    }
}

void WheelVisuals::bind(engine::ClassBuilder<WheelVisuals>& b) {
    b.field("wheels", &WheelVisuals::wheels);
}

REGISTER_CLASS(WheelVisuals, "WheelVisuals") {
    WheelVisuals::bind(b);
}

}  // namespace kit
