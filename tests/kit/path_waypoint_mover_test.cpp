// Waypoint movers (the boats): laps that never end, stopping and moving on when disabled and
// enabled, facing the way they go, and scaled time.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "kit/path/waypoint_mover.h"

using namespace engine;
using kit::Path;
using kit::WaypointMover;

namespace {

constexpr float kMoverEps = 1e-3f;

// A boat on a 10 m by 10 m square lap (40 m) at 4 m/s: ten seconds a lap.
class WaypointMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& route = engine.create_object("BoatRoute");
        Path& path = route.add_component<Path>();
        path.set_points({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        boat = &engine.create_object("Boat");
        mover = &boat->add_component<WaypointMover>();
        mover->speed = 4.0f;
        mover->set_path(&path);
    }
    Vec3 at() const { return boat->transform().position(); }

    Engine engine;
    GameObject* boat = nullptr;
    WaypointMover* mover = nullptr;
};

TEST_F(WaypointMoverTest, LapsThePathForever) {
    engine.run_frames(150);  // 10 m: the first corner
    EXPECT_LT(distance(at(), {10, 0, 0}), kMoverEps);
    engine.run_frames(450);  // 30 m on: round the last corner and back along the closing side
    EXPECT_LT(distance(at(), {0, 0, 0}), kMoverEps);
    engine.run_frames(45);  // 3 m into the second lap
    EXPECT_LT(distance(at(), {3, 0, 0}), kMoverEps);
    engine.run_frames(600 * 10);  // ten more laps
    EXPECT_LT(distance(at(), {3, 0, 0}), 0.01f);
    EXPECT_TRUE(mover->moving());
}

TEST_F(WaypointMoverTest, FacesTheWayItSails) {
    engine.run_frames(60);
    EXPECT_LT(distance(boat->transform().forward(), {1, 0, 0}), kMoverEps);
    engine.run_frames(420);  // 32 m: on the closing side, heading back to the start
    EXPECT_LT(distance(boat->transform().forward(), {0, 0, -1}), kMoverEps);
}

TEST_F(WaypointMoverTest, StopsWhileDisabledAndMovesOnWhenEnabled) {
    engine.run_frames(60);
    Vec3 stopped = at();
    mover->set_enabled(false);
    engine.run_frames(180);
    EXPECT_EQ(at(), stopped);
    mover->set_enabled(true);
    engine.run_frames(60);
    EXPECT_LT(distance(at(), {8, 0, 0}), kMoverEps);
}

TEST_F(WaypointMoverTest, TimeScaleZeroFreezesIt) {
    engine.run_frames(60);
    Vec3 frozen = at();
    engine.time().set_time_scale(0);
    engine.run_frames(300);
    EXPECT_EQ(at(), frozen);
    engine.time().set_time_scale(3);
    engine.run_frames(20);
    EXPECT_LT(distance(at(), {8, 0, 0}), kMoverEps);
}

}  // namespace
