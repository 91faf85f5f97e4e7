/*
 * Turns pointer movement around the wheel's centre into steer. pointer_down() notes the finger and
 * its bearing, drag() adds each change of bearing to the angle, and update() unwinds it once let
 * go. These changes go through set_angle(), which keeps limit, output and picture in step.
 */
#include "kit/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace kit {

float SteeringWheel::bearing(engine::ui::Vec2 screen) const {
    auto* rect = game_object().get_component<engine::ui::RectTransform>();
    engine::ui::Vec2 center = rect ? rect->screen_rect().center() : screen;
    engine::ui::Vec2 d = screen - center;
    // So near the centre a direction means nothing; the last bearing makes the turn 0.
    if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) return last_bearing_;
    return std::atan2(d.x, d.y) * 180 / std::numbers::pi_v<float>;
}

void SteeringWheel::set_angle(float degrees) {
    angle_ = std::clamp(degrees, -max_angle, max_angle);
    if (output) output->commands.steer = max_angle > 0 ? angle_ / max_angle : 0;
    // The picture turns clockwise for a right turn: a negative turn about the screen's z.
    transform().set_local_rotation(engine::Quat::euler(0, 0, -angle_));
}

void SteeringWheel::pointer_down(const engine::ui::PointerEvent& e) {
    if (!interactable || held_) return;
    held_ = true;
    finger_ = e.finger;
    last_bearing_ = bearing(e.position);
}

void SteeringWheel::drag(const engine::ui::PointerEvent& e) {
    if (!interactable || !held_ || e.finger != finger_) return;
    float now = bearing(e.position);
    // From 170 to -170 the difference is -340, which becomes +20.
    float delta = std::remainder(now - last_bearing_, 360.0f);  // the short way round
    last_bearing_ = now;
    set_angle(angle_ + delta);
}

void SteeringWheel::update() {
    if (held_ || angle_ == 0) return;
    float step = return_speed * engine().time().unscaled_delta_time();
    // The last step lands exactly on 0 instead of swinging past it.
    set_angle(std::abs(angle_) <= step ? 0 : angle_ - std::copysign(step, angle_));
}

void SteeringWheel::on_disable() {
    held_ = false;
    // Clears the output's steer too, so a disabled wheel does not leave the vehicle turning.
    set_angle(0);
}

REGISTER_CLASS(SteeringWheel, "SteeringWheel") {
    b.field("max_angle", &SteeringWheel::max_angle)
        .field("return_speed", &SteeringWheel::return_speed);
}

}  // namespace kit
