// The on-screen steering wheel: pressed and dragged around its centre (a finger or the mouse),
// it turns with the pointer up to a full lock each way and steers the bus in proportion; let go,
// it springs back to the centre. It follows the finger that took it, whatever other fingers do
// meanwhile (hold a pedal, tap a switch, touch the wheel too). The wheel's picture turns with it
// (its object's rotation about z, which the UI draws). It writes the steer of the held input it is
// given.
#pragma once

#include <memory>

#include "engine/ui/selectable.h"
#include "kit/vehicle/driver_input.h"

namespace kit {

class SteeringWheel final : public engine::ui::Selectable {
public:
    float max_angle = 180;     // degrees each way at full lock
    float return_speed = 360;  // degrees per second back to the centre once let go
    std::shared_ptr<HeldInput> output;

    // Degrees, positive to the right (clockwise on the screen).
    float angle() const { return angle_; }
    bool held() const { return held_; }

    bool takes_press() const override { return true; }
    bool takes_drag() const override { return true; }
    void update() override;
    void on_disable() override;

protected:
    void pointer_down(const engine::ui::PointerEvent& e) override;
    void drag(const engine::ui::PointerEvent& e) override;
    void pointer_up(const engine::ui::PointerEvent& e) override { let_go(e); }
    void end_drag(const engine::ui::PointerEvent& e) override { let_go(e); }

private:
    // The pointer's bearing from the wheel's centre, clockwise from straight up, in degrees.
    float bearing(engine::ui::Vec2 screen) const;
    void set_angle(float degrees);
    void let_go(const engine::ui::PointerEvent& e) {
        if (e.finger == finger_) held_ = false;
    }

    float angle_ = 0;
    float last_bearing_ = 0;
    bool held_ = false;
    int finger_ = 0;  // the finger holding the wheel
};

}  // namespace kit
