// The walk cycle: legs swing opposite each other in step with the distance walked, not with the
// time, settle when the figure stands, and ignore a jump to a new place.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "kit/path/walk_cycle.h"

using namespace engine;

namespace {

class WalkCycleTest : public ::testing::Test {
protected:
    WalkCycleTest() {
        cycle = &figure.add_component<kit::WalkCycle>();
        cycle->left_leg = &left;
        cycle->right_leg = &right;
        engine.frame();
    }

    // The leg's swing forward, in degrees (its foot hangs at -y).
    static float forward_swing(GameObject& leg) {
        Vec3 foot = leg.transform().local_rotation() * Vec3{0, -1, 0};
        return std::atan2(foot.z, -foot.y) * 57.2958f;
    }

    // Walks along +z at `speed` m/s for `frames` frames.
    void walk(float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            Vec3 p = figure.transform().position();
            figure.transform().set_position(p + Vec3{0, 0, speed / 60});
            engine.frame();
        }
    }

    Engine engine;
    GameObject& figure = engine.create_object("Figure");
    GameObject& left = engine.create_object("Leg_L", &figure);
    GameObject& right = engine.create_object("Leg_R", &figure);
    kit::WalkCycle* cycle = nullptr;
};

TEST_F(WalkCycleTest, LegsSwingOppositeInStepWithTheDistanceWalked) {
    // A quarter stride in: the left leg fully forward, the right fully back.
    walk(1.4f, 15);
    EXPECT_NEAR(forward_swing(left), cycle->swing, 1.0f);
    EXPECT_NEAR(forward_swing(right), -cycle->swing, 1.0f);
    // Half the speed for twice the frames reaches the same point of the cycle.
    walk(1.4f, 45);
    float phase = cycle->phase();
    walk(0.7f, 120);
    EXPECT_NEAR(std::remainder(cycle->phase() - phase, 1.0f), 0.0f, 1e-3f);
}

TEST_F(WalkCycleTest, StandingStillSettlesTheLegs) {
    walk(1.4f, 15);
    ASSERT_GT(std::abs(forward_swing(left)), 20.0f);
    engine.run_frames(60);
    EXPECT_LT(std::abs(forward_swing(left)), 1.0f);
    EXPECT_LT(std::abs(forward_swing(right)), 1.0f);
}

TEST_F(WalkCycleTest, AJumpToANewPlaceIsNoStep) {
    figure.transform().set_position({40, 0, 40});
    engine.frame();
    EXPECT_FLOAT_EQ(cycle->phase(), 0.0f);
    EXPECT_FLOAT_EQ(cycle->angle(), 0.0f);
}

}  // namespace
