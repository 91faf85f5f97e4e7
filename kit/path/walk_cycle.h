// The walk cycle of a figure: while its object moves over the ground, its legs swing about their
// hips in step with the distance walked (one stride of each leg per `stride` metres); standing
// still, they settle back. The figure's path follower (or anything else) moves the object; this
// only reads how far it went since the last frame.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kit {

class WalkCycle final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> left_leg, right_leg;
    float stride = 1.4f;  // metres per full cycle
    float swing = 28;     // degrees either way at full stride

    // The phase of the cycle in [0, 1) and the legs' swing now, in degrees (+ left leg forward).
    float phase() const { return phase_; }
    float angle() const { return angle_; }

    void on_enable() override { placed_ = false; }
    void update() override;

    static void bind(engine::ClassBuilder<WalkCycle>& b);

private:
    engine::Vec3 last_;
    bool placed_ = false;
    float phase_ = 0;
    float angle_ = 0;
};

}  // namespace kit
