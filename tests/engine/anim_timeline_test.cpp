// Timelines: their duration, poses between keys, holding the last pose, playing only while
// active and from the start on each activation, and tracks that name nothing.
#include <gtest/gtest.h>

#include "engine/anim/timeline.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Tolerance for positions, which come from float interpolation; the rotation check allows a wider
// 0.01.
constexpr float kTimelineEps = 1e-4f;

// A level-style cutscene: inactive until the level switches it on; it flies its own camera
// and drives a bus that lives elsewhere in the scene.
class TimelineTest : public ::testing::Test {
protected:
    // The cutscene is switched off before it gets its Timeline, so nothing plays until a test
    // activates it. "Cam" is created before set_tracks() so that the track has an object to find
    // by name.
    TimelineTest() {
        bus = &engine.create_object("Bus");
        cutscene = &engine.create_object("TimeLineL1");
        cutscene->set_active(false);
        cam = &engine.create_object("Cam", cutscene).transform();
        timeline = &cutscene->add_component<Timeline>();
        // The camera's keys are listed latest first, so the tests also cover keys out of time
        // order. The second track leaves the name empty and points straight at the bus, which is
        // not a child of the cutscene.
        timeline->set_tracks({
            {"Cam", {}, {{2, {10, 0, 0}, Quat::euler(0, 90, 0)}, {0, {0, 0, 0}, Quat{}}}},
            {"", bus, {{0, {0, 0, 0}, Quat{}}, {4, {0, 0, 20}, Quat{}}}},
        });
    }

    Engine engine;
    GameObject* bus = nullptr;
    GameObject* cutscene = nullptr;
    Transform* cam = nullptr;
    Timeline* timeline = nullptr;
};

// The camera's last key is at 2 s and the bus's at 4 s; the later one counts.
TEST_F(TimelineTest, KnowsItsDurationFromItsLatestKey) {
    EXPECT_DOUBLE_EQ(timeline->duration(), 4.0);
}

// Sixty frames make one second: halfway through the camera's 2 s (x 5, 45 degrees) and a quarter
// of the bus's 4 s (z 5).
TEST_F(TimelineTest, PosesItsTargetsBetweenKeys) {
    cutscene->set_active(true);
    engine.run_frames(60);
    EXPECT_NEAR(timeline->time(), 1.0, 1e-9);
    EXPECT_NEAR(cam->local_position().x, 5, kTimelineEps);
    EXPECT_NEAR(angle_between(cam->local_rotation(), Quat::euler(0, 45, 0)), 0, 0.01);
    EXPECT_NEAR(bus->transform().position().z, 5, kTimelineEps);
    EXPECT_TRUE(timeline->playing());
}

TEST_F(TimelineTest, HoldsTheLastPoseAfterItsEndAndStopsWriting) {
    cutscene->set_active(true);
    // Five seconds, one past the end: the time stops at 4, and the camera has held its last key
    // since 2 s.
    engine.run_frames(300);
    EXPECT_FALSE(timeline->playing());
    EXPECT_DOUBLE_EQ(timeline->time(), 4.0);
    EXPECT_NEAR(cam->local_position().x, 10, kTimelineEps);
    EXPECT_NEAR(bus->transform().position().z, 20, kTimelineEps);
    bus->transform().set_position({1, 0, 0});
    engine.run_frames(5);
    EXPECT_NEAR(bus->transform().position().x, 1, kTimelineEps) << "the level has the bus back";
}

TEST_F(TimelineTest, PlaysOnlyWhileActiveAndFromTheStartOnEachActivation) {
    engine.run_frames(60);
    EXPECT_NEAR(bus->transform().position().z, 0, kTimelineEps) << "not before activation";
    cutscene->set_active(true);
    EXPECT_NEAR(cam->local_position().x, 0, kTimelineEps) << "the first pose at once";
    engine.run_frames(90);
    cutscene->set_active(false);
    engine.run_frames(30);
    // 90 frames are 1.5 s, so x is 1.5 / 2 × 10 = 7.5, and the 30 inactive frames add nothing.
    EXPECT_NEAR(cam->local_position().x, 7.5, kTimelineEps) << "inactive: nothing moves";
    cutscene->set_active(true);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.0);
    EXPECT_NEAR(cam->local_position().x, 0, kTimelineEps);
    EXPECT_NEAR(bus->transform().position().z, 0, kTimelineEps);
    // One second after the restart x is 5; a clock that had resumed from 1.5 s would have the
    // camera at 10.
    engine.run_frames(60);
    EXPECT_NEAR(cam->local_position().x, 5, kTimelineEps);
}

TEST_F(TimelineTest, ScaledTimeDrivesIt) {
    cutscene->set_active(true);
    engine.time().set_time_scale(0);
    engine.run_frames(60);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.0);
    engine.time().set_time_scale(3);
    // 20 frames at three times the speed make one second.
    engine.run_frames(20);
    EXPECT_NEAR(timeline->time(), 1.0, 1e-9);
}

TEST(TimelineFaults, ATrackWithoutATargetIsSkippedWithAWarning) {
    Engine engine;
    GameObject& root = engine.create_object("TimeLineL3");
    Transform& cam = engine.create_object("Cam", &root).transform();
    Timeline& t = root.add_component<Timeline>();
    std::size_t before = Log::instance().lines().size();
    // The track for "Nobody" comes first, so this also shows that skipping it leaves the next one
    // playing: after half a second y is half of 3.
    t.set_tracks({{"Nobody", {}, {{0, {}, {}}, {1, {1, 1, 1}, {}}}},
                  {"Cam", {}, {{0, {}, {}}, {1, {0, 3, 0}, {}}}}});
    EXPECT_NE(Log::instance().find(LogLevel::warning, "has no object 'Nobody' for a track", before),
              Log::npos);
    engine.run_frames(30);
    EXPECT_NEAR(cam.local_position().y, 1.5, kTimelineEps);
}

}  // namespace
