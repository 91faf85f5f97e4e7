/*
 * Swings two legs from the ground distance their object covers between updates, whatever moves it.
 * Each update turns the horizontal step into a share of a stride, adds it to the phase and takes
 * the leg angle from a sine of that phase, with the legs turned in opposite directions. When the
 * object stands, the angle shrinks toward zero instead. Enabling clears placed_, so the first
 * update afterwards counts no distance.
 */
#include "kit/path/walk_cycle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"

namespace kit {

namespace {

// Below this speed (m/s) the figure counts as standing and its legs settle.
constexpr float kStanding = 0.05f;
constexpr float kSettlePerSecond = 4;

}  // namespace

void WalkCycle::update() {
    engine::Vec3 now = transform().position();
    engine::Vec3 step = now - last_;
    step.y = 0;
    float moved = placed_ ? step.length() : 0;
    last_ = now;
    placed_ = true;
    float dt = engine().time().delta_time();
    // A jump (a figure placed somewhere new) is no walking.
    if (moved > 2) moved = 0;
    if (dt > 0 && moved / dt > kStanding && stride > 0) {
        // With a stride of 1.4, a step of 0.35 m adds 0.25 to the phase; from 0 that is the sine's
        // peak, so the angle is the full swing.
        phase_ = std::fmod(phase_ + moved / stride, 1.0f);
        angle_ = swing * std::sin(2 * std::numbers::pi_v<float> * phase_);
    } else {
        // At dt 0.1 the angle keeps 60%. The lower bound stops a frame longer than 0.25 s from
        // flipping its sign, and at dt 0 the pose is held.
        angle_ *= std::max(0.0f, 1 - kSettlePerSecond * dt);
    }
    if (engine::GameObject* leg = left_leg.get())
        leg->transform().set_local_rotation(engine::Quat::axis_angle({1, 0, 0}, -angle_));
    if (engine::GameObject* leg = right_leg.get())
        leg->transform().set_local_rotation(engine::Quat::axis_angle({1, 0, 0}, angle_));
}

void WalkCycle::bind(engine::ClassBuilder<WalkCycle>& b) {
    b.field("left_leg", &WalkCycle::left_leg)
        .field("right_leg", &WalkCycle::right_leg)
        .field("stride", &WalkCycle::stride)
        .field("swing", &WalkCycle::swing);
}

REGISTER_CLASS(WalkCycle, "WalkCycle") {
    WalkCycle::bind(b);
}

}  // namespace kit
