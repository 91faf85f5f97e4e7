// The cockpit the driving rig shows in its cockpit view, the same in the city and off-road: built
// in the bus's frame (origin on the ground under the bus's middle, +z forward, the driver on the
// left), it holds the dashboard with the speed in lit digits on the hood ahead of the driver, the
// steering wheel, the windscreen's frame (its two pillars and the header) and two mirrors on arms
// ahead of the windscreen's top corners, each showing what a texture camera beside the body sees
// looking back along that side (each drawn every other frame, only in the cockpit view).
// Cockpit turns the wheel with the steer of the kit's active vehicle (half a turn each way at
// full lock, as the on-screen wheel) and shows its speed in km/h.
#pragma once

#include <array>

#include "engine/core/engine.h"
#include "kit/vehicle/chase_camera.h"

namespace game {

class Cockpit final : public engine::Behaviour {
public:
    // The wheel's object: it turns about its own z axis, the steering column.
    engine::Ref<engine::GameObject> wheel;
    // The speed's three digits, hundreds first, each its seven segments: top, top right, bottom
    // right, bottom, bottom left, top left, middle.
    std::array<std::array<engine::Ref<engine::GameObject>, 7>, 3> digits;

    // The segments lit for a digit 0-9, bit 0 the top segment.
    static int segments_of(int digit);
    // How far the wheel is turned, in degrees (+ right), for the vehicle's front wheels at
    // `steer_angle` degrees of a lock of `lock` degrees.
    static float wheel_turn(float steer_angle, float lock);
    // The speed the digits show now; -1 before the first frame.
    int shown_speed() const { return shown_; }

    void late_update() override;

    static void bind(engine::ClassBuilder<Cockpit>& b);

private:
    int shown_ = -1;
    void show_speed(int kmh);
};

// Builds the cockpit as the rig's child "Cockpit" (its cockpit object, shown only in the cockpit
// view) and adds its meshes and materials when missing.
engine::GameObject& build_cockpit(engine::Engine& e, kit::ChaseCamera& rig);

}  // namespace game
