// Wheel visuals: the drawn wheels of a vehicle follow its raycast wheels. The behaviour sits on
// the vehicle's object beside its VehicleController; `wheels` holds the drawn wheel objects
// (children of the vehicle), in the controller's order: front left, front right, rear left, rear
// right. Each frame every wheel object takes its wheel's centre (the spring's length), steer
// angle and roll, so the wheels bounce, steer and turn as the vehicle drives. A vehicle without
// a controller leaves them where they are.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kit {

class WheelVisuals final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> wheels;

    void update() override;

    static void bind(engine::ClassBuilder<WheelVisuals>& b);
};

}  // namespace kit
