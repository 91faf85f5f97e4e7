// Path followers: the time a walk takes, the end-of-path notice and what happens to the figure
// there, new paths, facing the way it walks, pausing, and paths that give it nothing to walk.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/path/path_follower.h"

using namespace engine;
using kit::Path;
using kit::PathEnd;
using kit::PathFollower;

namespace {

// Each test builds a path from marker objects in a live engine, hands it to a PathFollower, steps
// whole frames and then reads the figure's transform, the follower's state or the log. The fixture
// owns the engine and a fresh figure for each test, and two parameterized suites reuse it for walk
// times and end actions. Expected positions come from speed times frame count, so the frame
// numbers in the tests depend on the speed and path length beside them. The last test needs no
// follower and checks how a Path yields its points.
constexpr float kEps = 1e-4f;
// Simulated seconds per engine.frame() that the expectations assume. At the default 1.4 m/s a
// figure covers about 0.0233 m a frame, so a 1 m path takes 42.9 frames and ends on the 43rd.
constexpr double kFrame = 1.0 / 60.0;

// A walker figure and a path of marker children, as a level scene builds them.
class PathFollowerTest : public ::testing::Test {
protected:
    // The returned Path belongs to an object in the fixture's engine, so tests may keep the
    // reference while they step frames.
    Path& make_path(const std::string& name, const std::vector<Vec3>& points) {
        GameObject& o = engine.create_object(name);
        // Creation order is waypoint order; the P0, P1 names only label the markers.
        for (std::size_t i = 0; i < points.size(); ++i)
            engine.create_object("P" + std::to_string(i), &o).transform().set_position(points[i]);
        return o.add_component<Path>();
    }

    // Frames until the follower reports the end (at most `limit`).
    int frames_to_end(int limit = 10000) {
        // Counts from 1 because the frame runs before the check: an end reached in the very first
        // frame returns 1.
        for (int n = 1; n <= limit; ++n) {
            engine.frame();
            if (follower->finished()) return n;
        }
        // A follower that never finishes gives -1, which the caller's ASSERT_GT turns into a
        // failure instead of an endless loop.
        return -1;
    }

    Engine engine;
    GameObject* walker = nullptr;
    // Both raw pointers dangle once the figure is destroyed, so a test that lets that happen must
    // watch it through a Ref.
    PathFollower* follower = nullptr;

    void SetUp() override {
        walker = &engine.create_object("Man");
        walker->set_tag("character");
        follower = &walker->add_component<PathFollower>();
    }
};

struct Walk {
    const char* name;
    std::vector<Vec3> points;
    float speed;

    // GoogleTest finds this friend by argument-dependent lookup and prints the case name instead
    // of the struct's raw bytes.
    friend void PrintTo(const Walk& c, std::ostream* os) { *os << c.name; }
};

class WalkTime : public PathFollowerTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(WalkTime, TheEndComesWithinAFrameOfLengthOverSpeed) {
    const Walk& w = GetParam();
    Path& path = make_path("Pick_Waypoint", w.points);
    follower->speed = w.speed;
    follower->set_path(&path);
    int frames = frames_to_end();
    ASSERT_GT(frames, 0);
    double expected = double(path.length()) / w.speed;
    // The walk may not end early. The small slack absorbs rounding when the time is a whole number
    // of frames, as with 7 m at 1.4 m/s: 5 s, or 300 frames.
    EXPECT_GE(frames * kFrame, expected - 1e-6);
    // Nor may it lose time at corners: 5.02 m at 2.5 m/s is 120.5 frames, so the end must come on
    // frame 121.
    EXPECT_LT(frames * kFrame, expected + kFrame);
    EXPECT_LT(distance(walker->transform().position(), w.points.back()), kEps);
}

// The short-segment case moves 0.042 m in its first frame, past both 0.01 m segments at once, so
// leftover distance has to carry over. The repeated point gives a segment of zero length, which
// must neither stall the walk nor spoil the position.
INSTANTIATE_TEST_SUITE_P(
    Paths, WalkTime,
    ::testing::Values(Walk{"DefaultSpeedLShape", {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}, 1.4f},
                      Walk{"FastStraight", {{0, 0, 0}, {0, 0, 10}}, 3.0f},
                      Walk{"ShortSegmentsInOneFrame",
                           {{0, 0, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}, {0.03f, 0, 5}},
                           2.5f},
                      Walk{"RepeatedPoint", {{1, 0, 1}, {1, 0, 1}, {1, 0, 4}}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathFollowerTest, DefaultSpeedIsAWalkersPace) {
    EXPECT_FLOAT_EQ(PathFollower().speed, 1.4f);
}

TEST_F(PathFollowerTest, WalksAlongTheSegmentsAtItsSpeed) {
    walker->transform().set_position({9, 9, 9});
    follower->set_path(&make_path("Path", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}}));
    // Set after the path on purpose: the follower has to use its current speed, not one captured
    // in set_path.
    follower->speed = 2.0f;
    engine.run_frames(1);
    EXPECT_LT(distance(walker->transform().position(), {2.0f / 60, 0, 0}), kEps)
        << "placed on the first point, then one frame's walk";
    engine.run_frames(119);  // 4 m: one metre round the corner
    EXPECT_LT(distance(walker->transform().position(), {3, 0, 1}), kEps);
    EXPECT_TRUE(follower->walking());
}

TEST_F(PathFollowerTest, TellsItsListenersOnceAtTheEnd) {
    std::vector<Vec3> heard;
    follower->add_end_listener([&](PathFollower& f) { heard.push_back(f.transform().position()); });
    follower->set_path(&make_path("Path", {{0, 0, 0}, {0, 0, 1}}));
    // The end comes on frame 43; the remaining 257 frames would expose a repeated notice.
    engine.run_frames(300);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_LT(distance(heard[0], {0, 0, 1}), kEps);
    EXPECT_TRUE(follower->finished());
    EXPECT_FALSE(follower->walking());
}

struct EndCase {
    const char* name;
    PathEnd at_end;
    // Expected active_self after the end; not compared when the figure is destroyed.
    bool active;
    bool alive;

    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class EndAction : public PathFollowerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndAction, IsAppliedToTheFigureAtTheEnd) {
    follower->at_end = GetParam().at_end;
    follower->set_path(&make_path("Path", {{0, 0, 0}, {0, 0, 1}}));
    // The Ref turns false when the object is destroyed, so the checks below never touch a dead
    // figure.
    Ref<GameObject> figure = walker;
    // 42 frames cover 0.98 m of the 1 m path, and the next frame finishes it.
    engine.run_frames(42);
    ASSERT_TRUE(figure) << "still walking one frame before the end";
    EXPECT_TRUE(figure->active_self());
    engine.run_frames(1);
    EXPECT_EQ(bool(figure), GetParam().alive);
    if (figure) {
        EXPECT_EQ(figure->active_self(), GetParam().active);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, EndAction,
                         ::testing::Values(EndCase{"Stay", PathEnd::stay, true, true},
                                           EndCase{"Hide", PathEnd::hide, false, true},
                                           EndCase{"Destroy", PathEnd::destroy, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathFollowerTest, ANewPathStartsOverFromItsFirstPoint) {
    Path& first = make_path("Pick_Waypoint", {{0, 0, 0}, {10, 0, 0}});
    Path& second = make_path("Drop_Waypoint", {{0, 0, 5}, {0, 0, 15}});
    follower->set_path(&first);
    engine.run_frames(60);
    follower->set_path(&second);
    EXPECT_TRUE(follower->walking());
    engine.run_frames(1);
    // Exactly one frame's step from the new start: the 1.4 m already walked on the first path must
    // not count.
    EXPECT_LT(distance(walker->transform().position(), {0, 0, 5 + 1.4f / 60}), kEps);
    engine.run_frames(59);
    follower->set_path(&second);  // the same path again: from its start again
    engine.run_frames(1);
    EXPECT_LT(distance(walker->transform().position(), {0, 0, 5 + 1.4f / 60}), kEps);
}

TEST_F(PathFollowerTest, AListenerThatGivesANewPathCancelsTheEndAction) {
    Path& next = make_path("Next", {{5, 0, 0}, {5, 0, 1}});
    follower->at_end = PathEnd::hide;
    int ends = 0;
    follower->add_end_listener([&](PathFollower& f) {
        // Only the first end gives a new path. At the second the listener does nothing, so the
        // hide setting applies.
        if (++ends == 1) f.set_path(&next);
    });
    follower->set_path(&make_path("Path", {{0, 0, 0}, {0, 0, 1}}));
    // The first end falls on frame 43, leaving a few frames on the new path; the second metre ends
    // well before frame 100.
    engine.run_frames(50);
    EXPECT_TRUE(walker->active_self());
    EXPECT_TRUE(follower->walking());
    engine.run_frames(50);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(walker->active_self());
}

TEST_F(PathFollowerTest, FacesTheWayItWalksAndStaysUpright) {
    follower->set_path(&make_path("Path", {{0, 0, 0}, {5, 0, 0}, {5, 2, -5}}));
    engine.run_frames(30);
    EXPECT_LT(distance(walker->transform().forward(), {1, 0, 0}), 1e-3f);
    engine.run_frames(210);  // 5.6 m: up the slope
    // The segment climbs 2 m over 5 m, yet forward has no vertical part: height is left out of the
    // facing.
    EXPECT_LT(distance(walker->transform().forward(), {0, 0, -1}), 1e-3f);
    EXPECT_LT(distance(walker->transform().up(), {0, 1, 0}), 1e-3f);
    // The whole path is about 10.4 m, some 446 frames, so the walk is long over by now.
    engine.run_frames(600);
    EXPECT_LT(distance(walker->transform().forward(), {0, 0, -1}), 1e-3f)
        << "at the end it keeps facing the last direction";
}

TEST_F(PathFollowerTest, FreezesAtTimeScaleZeroAndWhileDisabled) {
    follower->set_path(&make_path("Path", {{0, 0, 0}, {0, 0, 10}}));
    engine.run_frames(30);
    Vec3 at = walker->transform().position();
    engine.time().set_time_scale(0);
    engine.run_frames(120);
    EXPECT_EQ(walker->transform().position(), at);
    engine.time().set_time_scale(1);
    follower->set_enabled(false);
    engine.run_frames(120);
    EXPECT_EQ(walker->transform().position(), at);
    follower->set_enabled(true);
    engine.run_frames(30);
    // Two runs of 30 frames make 1.4 m. Counting either 120-frame pause would add 2.8 m.
    EXPECT_NEAR(walker->transform().position().z, 1.4f, kEps) << "on from where it stopped";
}

TEST_F(PathFollowerTest, WaitsToBeEnabledWithAPathTheSceneGaveIt) {
    walker->transform().set_position({7, 0, 7});
    follower->set_enabled(false);
    follower->set_path(&make_path("Path", {{0, 0, 0}, {0, 0, 10}}));
    engine.run_frames(60);
    // Giving a path to a disabled follower must not even place the figure on its first point.
    EXPECT_EQ(walker->transform().position(), (Vec3{7, 0, 7}));
    follower->set_enabled(true);
    engine.run_frames(60);
    EXPECT_NEAR(walker->transform().position().z, 1.4f, kEps);
    EXPECT_NEAR(walker->transform().position().x, 0, kEps);
}

TEST_F(PathFollowerTest, APathWithoutWaypointsIsAWarningAndNoWalk) {
    walker->transform().set_position({7, 0, 7});
    int ends = 0;
    follower->add_end_listener([&](PathFollower&) { ++ends; });
    // The log is shared by the whole process and this fixture does not clear it, so the search
    // starts after the lines already there.
    std::size_t before = Log::instance().lines().size();
    follower->set_path(&engine.create_object("Empty").add_component<Path>());
    engine.run_frames(10);
    EXPECT_NE(Log::instance().find(LogLevel::warning, "which has no waypoints", before), Log::npos);
    EXPECT_EQ(walker->transform().position(), (Vec3{7, 0, 7}));
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(follower->walking());
}

TEST_F(PathFollowerTest, ASinglePointIsReachedAtOnce) {
    int ends = 0;
    follower->add_end_listener([&](PathFollower&) { ++ends; });
    // A zero-length path still counts as a walk: the figure is placed on the point and the end is
    // reported, unlike a path with no points.
    follower->set_path(&make_path("Path", {{2, 0, 3}}));
    engine.run_frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(walker->transform().position(), (Vec3{2, 0, 3}));
}

TEST_F(PathFollowerTest, AFailingListenerIsAnErrorLineAndTheOthersStillHear) {
    int heard = 0;
    follower->at_end = PathEnd::hide;
    // The throwing listener is registered first, so the second one hears the end only if the
    // exception is caught per listener. The hide action must still follow.
    follower->add_end_listener([](PathFollower&) { throw std::runtime_error("seat missing"); });
    follower->add_end_listener([&](PathFollower&) { ++heard; });
    follower->set_path(&make_path("Path", {{0, 0, 0}, {0, 0, 0.5f}}));
    std::size_t before = Log::instance().lines().size();
    engine.run_frames(30);
    EXPECT_NE(Log::instance().find(LogLevel::error, "seat missing", before), Log::npos);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(walker->active_self());
}

TEST(PathWaypoints, ComeFromExplicitPointsOrChildrenInOrder) {
    Engine engine;
    GameObject& o = engine.create_object("Path");
    o.transform().set_position({10, 0, 0});
    o.transform().set_rotation(Quat::euler(0, 90, 0));
    // B is created before A, so the expected order shows that children are taken in creation
    // order, not by name.
    engine.create_object("B", &o).transform().set_position({1, 0, 0});
    GameObject& hidden = engine.create_object("A", &o);
    hidden.transform().set_position({2, 0, 0});
    hidden.set_active(false);
    Path& path = o.add_component<Path>();
    std::vector<Vec3> children = path.world_points();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_LT(distance(children[0], {1, 0, 0}), kEps);
    EXPECT_LT(distance(children[1], {2, 0, 0}), kEps) << "inactive markers count";
    EXPECT_NEAR(path.length(), 1, kEps);

    // Explicit points replace the children, which are still there. Unlike the markers' world
    // positions, they are local: (0, 0, 2) turned 90 degrees about y is (2, 0, 0), and the
    // object's offset of 10 makes it (12, 0, 0).
    path.set_points({{0, 0, 0}, {0, 0, 2}});
    std::vector<Vec3> points = path.world_points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_LT(distance(points[0], {10, 0, 0}), kEps);
    EXPECT_LT(distance(points[1], {12, 0, 0}), kEps) << "in the path object's space";
    EXPECT_NEAR(path.length(), 2, kEps);
}

}  // namespace
