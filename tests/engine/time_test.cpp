// Game time: integer ticks, scaling, the delta clamp, fixed steps, and the device services
// (date-times, the seeded generator).
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace engine;

namespace {

// 120 frames must add up to exactly two seconds of integer ticks. A remainder dropped in each
// frame would pile up 120 times over and break the equality, which is why the tick check has no
// tolerance.
TEST(Time, SixtyFramesOfASixtiethAreExactlyOneSecond) {
    Engine e;
    e.run_frames(120);
    EXPECT_EQ(e.time().scaled_ticks(), 2 * kTicksPerSecond);
    EXPECT_DOUBLE_EQ(e.time().time(), 2.0);
    EXPECT_EQ(e.time().frame_count(), 120u);
}

TEST(Time, ScaleZeroStopsScaledTimeAndFixedStepsButNotRealTime) {
    struct CountFixed : Behaviour {
        int steps = 0;
        // Starts at a value no step can have, so a fixed_update() that never ran cannot pass the
        // check on dt_seen.
        float dt_seen = -1;
        void fixed_update() override {
            ++steps;
            dt_seen = engine().time().delta_time();
        }
    };
    Engine e;
    auto& c = e.create_object("c").add_component<CountFixed>();
    e.run_frames(60);
    // One second in steps of 0.02 s is 50 steps, although only 60 frames ran.
    EXPECT_EQ(c.steps, 50);
    EXPECT_FLOAT_EQ(c.dt_seen, 0.02f) << "delta_time inside a fixed step is the fixed step";
    e.time().set_time_scale(0);
    e.run_frames(60);
    EXPECT_EQ(c.steps, 50);
    EXPECT_FLOAT_EQ(e.time().delta_time(), 0.0f);
    // At scale zero the unscaled delta still carries the frame's real sixtieth, and
    // realtime_since_startup() below reaches 2.0 while time() stays at 1.0.
    EXPECT_NEAR(e.time().unscaled_delta_time(), 1.0f / 60, 1e-6);
    EXPECT_DOUBLE_EQ(e.time().time(), 1.0);
    EXPECT_DOUBLE_EQ(e.time().realtime_since_startup(), 2.0);
    e.time().set_time_scale(3);
    e.run_frames(60);
    EXPECT_EQ(c.steps, 200) << "three seconds of scaled time hold 150 more steps";
}

TEST(Time, ALongFrameIsClampedToAThirdOfASecond) {
    // The engine's one frame spans five seconds of this clock. The clamp limits only the delta
    // that game code sees; real time keeps the full five.
    auto clock = std::make_unique<VirtualClock>(5 * kTicksPerSecond);
    EngineConfig config;
    config.clock = std::move(clock);
    Engine e(std::move(config));
    e.frame();
    EXPECT_NEAR(e.time().delta_time(), 1.0f / 3, 1e-6);
    EXPECT_DOUBLE_EQ(e.time().realtime_since_startup(), 5.0);
}

TEST(DateTimes, ParseFormatAndArithmetic) {
    auto t = DateTime::parse("2026-02-28 23:59:30");
    ASSERT_TRUE(t);
    // 2026 is not a leap year, so thirty seconds cross from 28 February into March. In 2024,
    // below, a whole day added lands on the 29th.
    EXPECT_EQ(t->plus_seconds(30).format(), "2026-03-01 00:00:00");
    EXPECT_EQ(DateTime::parse("2024-02-28 12:00:00")->plus_seconds(86400).format(),
              "2024-02-29 12:00:00");
    EXPECT_EQ(DateTime::from_seconds(t->to_seconds()), *t);
    for (const char* bad :
         {"", "2026-13-01 00:00:00", "2026-02-30 10:00:00", "2026-01-05", "2026-01-05T12:00:00",
          "2026-01-05 24:00:00", "abcd-ef-gh ij:kl:mn", "2026-01-05 12:00:00 "})
        EXPECT_FALSE(DateTime::parse(bad)) << bad;
}

TEST(DateTimes, WallClockAdvancesWithRealTimeAndCanBeMoved) {
    EngineConfig config;
    config.wall_clock = *DateTime::parse("2026-01-05 12:00:00");
    Engine e(std::move(config));
    e.time().set_time_scale(0);
    e.run_frames(90);
    // 90 frames are 1.5 s, and the half second is cut off, not rounded up. The wall clock runs on
    // even though the time scale is zero.
    EXPECT_EQ(e.now().format(), "2026-01-05 12:00:01") << "1.5 s of real time, whole seconds";
    e.wall_clock().advance(-3600);
    EXPECT_EQ(e.now().format(), "2026-01-05 11:00:01");
}

TEST(RandomGenerator, SameSeedSameSequenceAndRangesHold) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        // a and b must make the same draws in the same order to stay in step. The integer range
        // leaves out its upper bound, while the float range may return it.
        int x = a.range(0, 6);
        EXPECT_EQ(x, b.range(0, 6));
        differs |= x != c.range(0, 6);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
        float f = a.range(2.0f, 3.0f);
        EXPECT_EQ(f, b.range(2.0f, 3.0f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
    }
    EXPECT_TRUE(differs);
    // Equal bounds hold no integer below the upper one, so the bound itself comes back.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
