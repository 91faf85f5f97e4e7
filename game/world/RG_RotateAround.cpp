/*
 * Keeps a camera on a sphere around `target`, described by yaw `x`, pitch `y` and `distance`.
 * Pointer events only gather travel and set the drag state; late_update() spends that travel once
 * per frame, or turns the camera idly when there is no drag, and place() derives the pose from the
 * angles. After a release the drag ends at once or through the Counting() sequence, depending on
 * how far the pointer went.
 */
#include "game/world/RG_RotateAround.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace game {

namespace {

constexpr float kTouchFactor = 0.008f;
constexpr float kMouseFactor = 0.02f;
constexpr float kIdleFactor = 0.02f;
// The mouse axis: a tenth of the pointer's travel in pixels, per frame.
constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kTapPixels = 5;
constexpr double kCountingSeconds = 0.02;
constexpr float kCountingEnd = 0.01f;

}  // namespace

// Adds or takes off one full turn at most, then clamps. With limits -20 and 80, 370 becomes 10,
// while 725 becomes 365 and ends at 80.
float RG_RotateAround::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void RG_RotateAround::start() {
    // The flag is shared, so starting a camera also clears a drag left over from another one.
    isDrag = false;
    engine::Vec3 angles = transform().rotation().euler_degrees();
    x = angles.y;
    y = angles.x;
    // A showcase camera carries no physics body, so there is no rotation to freeze.
    place();
}

void RG_RotateAround::late_update() {
    engine::ui::Vec2 delta = pointer_delta_;
    // Emptied before the early return, so travel gathered without a target or after a drag has
    // ended can't make the camera jump later.
    pointer_delta_ = {};
    if (!target) return;
    if (isDrag) {
        if (engine().device().mobile) {
            x += delta.x * xSpeed * kTouchFactor;
            y -= delta.y * ySpeed * kTouchFactor;
        } else {
            // The travel already belongs to this frame, so it isn't scaled by time. At the default
            // xSpeed, 100 pixels turn the camera 100 * 0.1 * 250 * 0.02 = 50 degrees; the touch
            // branch gives 200.
            x += delta.x * kMouseAxisPerPixel * xSpeed * kMouseFactor;
            y -= delta.y * kMouseAxisPerPixel * ySpeed * kMouseFactor;
        }
    } else {
        // Idle turning is scaled by time: a rotationSpeed of 1 with the default xSpeed makes 5
        // degrees per second.
        x += rotationSpeed * engine().time().delta_time() * xSpeed * kIdleFactor;
    }
    // Only the pitch is limited; the yaw may grow without bound.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    place();
}

void RG_RotateAround::place() {
    if (!target) return;
    rotation = engine::Quat::euler(y, x, 0);
    // Starts `distance` behind the target along z and swings that offset by the rotation, so the
    // camera keeps facing the target.
    position = rotation * engine::Vec3{0, 0, -distance} + target->transform().position();
    transform().set_rotation(rotation);
    transform().set_position(position);
}

void RG_RotateAround::pointer_pressed(engine::ui::Vec2 at) {
    mouseDownPosition = {at.x, at.y, 0};
    isMousePressed = true;
}

void RG_RotateAround::pointer_dragged(engine::ui::Vec2 moved) {
    // A count still running from the last release would clear `isDrag` in the middle of this drag.
    stop_sequence(counting_);
    counter = 0;
    isDrag = true;
    pointer_delta_ = pointer_delta_ + moved;
}

void RG_RotateAround::pointer_released(engine::ui::Vec2 at) {
    isMousePressed = false;
    mouseUpPosition = {at.x, at.y, 0};
    xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
    yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
    // The delayed end needs at least 5 pixels on both axes; a move of 40 across and 3 up ends the
    // drag at once.
    if (xMouseMoved >= kTapPixels && yMouseMoved >= kTapPixels) {
        // Stops an earlier count first, so that two never add to `counter` together.
        stop_sequence(counting_);
        counting_ = start_sequence(Counting(), "StartCounting");
    } else {
        isDrag = false;
    }
}

// StartCounting after 0.02 s and every 0.02 s after, until the sequence is stopped.
engine::Sequence RG_RotateAround::Counting() {
    for (;;) {
        co_await engine::wait_seconds(kCountingSeconds);
        StartCounting();
    }
}

void RG_RotateAround::StartCounting() {
    // Adds the frame's time, not the wait's. At 60 frames per second the first call passes 0.01
    // and ends the drag; at 250 it takes three calls, 0.004 each.
    counter += engine().time().delta_time();
    if (counter > kCountingEnd) isDrag = false;
}

REGISTER_CLASS(RG_RotateAround, "RG_RotateAround") {
    using R = RG_RotateAround;
    b.static_field("isDrag", &R::isDrag.get())
        .static_field("isMousePressed", &R::isMousePressed.get());
    b.field("target", &R::target).field("distance", &R::distance);
    b.field("xSpeed", &R::xSpeed).field("ySpeed", &R::ySpeed);
    b.field("yMinLimit", &R::yMinLimit).field("yMaxLimit", &R::yMaxLimit);
    b.field("rotationSpeed", &R::rotationSpeed).field("x", &R::x).field("y", &R::y);
    b.field("counter", &R::counter).field("xMouseMoved", &R::xMouseMoved);
    b.field("yMouseMoved", &R::yMouseMoved);
    b.command("StartCounting", &R::StartCounting);
}

}  // namespace game
