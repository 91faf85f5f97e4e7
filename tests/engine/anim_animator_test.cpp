// The animator: parameters and unknown names, bool clips reaching their targets on time, taking
// properties over from each other and blending back, loop clips that run only while enabled,
// bound values, and faults in the clips that must not stop the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

float yaw(const Transform& t) {
    return t.local_rotation().euler_degrees().y;
}

// Degrees between the transform's local rotation and a turn of `degrees` about +Y.
float off_yaw(const Transform& t, float degrees) {
    // Comparing whole rotations avoids the jump of Euler angles at a half turn, where 180 and -180
    // are the same pose. The loop test needs this, as its fan ends at 180 degrees.
    return angle_between(t.local_rotation(), Quat::euler(0, degrees, 0));
}

// A door whose panel swings on "open"/"close", a lift that rises and comes back on "lift".
class AnimatorTest : public ::testing::Test {
protected:
    // Each bool clip lists its parameter, duration in seconds, whether it blends back, and its
    // channels. "open" and "close" drive the same panel rotation, so they compete for it, while
    // "lift" has the empty object name and moves the door itself. "watch" is a parameter without a
    // clip.
    AnimatorTest() {
        GameObject& door = engine.create_object("Door");
        panel = &engine.create_object("Panel", &door).transform();
        animator = &door.add_component<Animator>();
        AnimatorClips clips;
        clips.parameters = {"watch"};
        clips.bool_clips = {
            {"open", 1.0f, false, {BlendChannel::rotation("Panel", {0, 90, 0})}},
            {"close", 1.0f, false, {BlendChannel::rotation("Panel", {0, 0, 0})}},
            {"lift", 0.5f, true, {BlendChannel::position("", {0, 2, 0})}},
        };
        animator->set_clips(clips);
        // One frame with every parameter false lets the animator start at rest, so the frame
        // counts in the tests begin at their set_bool() calls.
        engine.run_frames(1);
    }

    Engine engine;
    Transform* panel = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersComeFromClipsAndTheListAndStartFalse) {
    for (const char* name : {"open", "close", "lift", "watch"}) {
        EXPECT_TRUE(animator->has_parameter(name)) << name;
        EXPECT_FALSE(animator->get_bool(name)) << name;
    }
    animator->set_bool("watch", true);
    EXPECT_TRUE(animator->get_bool("watch"));
    // The value is set to true before the second declaration, since a reset to the false default
    // would otherwise go unnoticed.
    animator->add_parameter("watch");
    EXPECT_TRUE(animator->get_bool("watch")) << "declaring again keeps the value";
}

TEST_F(AnimatorTest, UnknownNamesAreAWarningAndChangeNothing) {
    // The log is shared by the whole process, so the search starts at the current line count and
    // cannot match a warning left by an earlier test.
    std::size_t before = Log::instance().lines().size();
    animator->set_bool("opne", true);
    EXPECT_NE(
        Log::instance().find(LogLevel::warning, "Door (Animator) has no parameter 'opne'", before),
        Log::npos);
    EXPECT_FALSE(animator->has_parameter("opne"));
    before = Log::instance().lines().size();
    // Names are case sensitive: "open" exists, "Open" does not, and reading an unknown parameter
    // gives false.
    EXPECT_FALSE(animator->get_bool("Open"));
    EXPECT_NE(Log::instance().find(LogLevel::warning, "no parameter 'Open'", before), Log::npos);
    // Sixty frames are the full second of "open", so the panel would stand at 90 degrees had
    // either name been taken for it.
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 0, kEps);
}

struct TimingCase {
    const char* name;
    BlendChannel channel;
    float duration;
    int frames;  // of 1/60 s

    // GoogleTest uses this to print the parameter in its messages; without it a failure would show
    // the raw bytes of the struct.
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class ClipTiming : public ::testing::TestWithParam<TimingCase> {};

// Pins the arrival to the exact frame. The clip must still be short of its target after frames - 1
// and there after one more, and blending() must change on that same frame.
TEST_P(ClipTiming, ReachesItsTargetAfterItsDurationAndNotBefore) {
    const TimingCase& c = GetParam();
    Engine engine;
    GameObject& o = engine.create_object("Prop");
    engine.create_object("Part", &o);
    Animator& a = o.add_component<Animator>();
    a.set_clips({{}, {{"go", c.duration, true, {c.channel}}}, {}});
    Transform& part = o.transform().child(0);
    // Reads back only the property that the case's channel drives, so one test body serves
    // positions, scales and rotations.
    auto reached = [&] {
        Vec3 want{c.channel.to[0], c.channel.to[1], c.channel.to[2]};
        switch (c.channel.target.property) {
            case ClipProperty::position:
                return distance(part.local_position(), want) < kEps;
            case ClipProperty::scale:
                return distance(part.local_scale(), want) < kEps;
            default:
                break;
        }
        // A rotation target is stored as the four numbers of a quaternion, not as the degrees
        // given to BlendChannel::rotation().
        Quat q{c.channel.to[0], c.channel.to[1], c.channel.to[2], c.channel.to[3]};
        return angle_between(part.local_rotation(), q) < 0.01f;
    };
    engine.run_frames(1);
    a.set_bool("go", true);
    // With a duration of 0 this runs no frames at all, so the checks below then show that
    // set_bool() alone moves nothing but already counts as blending. For the one-second position
    // case it runs 59 of 60 frames, leaving about 0.06 of the 3.74 metres to go.
    engine.run_frames(c.frames - 1);
    EXPECT_FALSE(reached()) << "one frame early";
    EXPECT_TRUE(a.blending());
    engine.run_frames(1);
    EXPECT_TRUE(reached());
    EXPECT_FALSE(a.blending());
    engine.run_frames(10);
    EXPECT_TRUE(reached()) << "it stays there";
}

// The frame count is the duration times 60, for example 0.1 s gives 6, except that a zero duration
// still needs one frame to be applied. The lambda makes each case's name the suffix of its test
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipTiming,
    ::testing::Values(TimingCase{"Position", BlendChannel::position("Part", {1, 2, 3}), 1.0f, 60},
                      TimingCase{"Rotation", BlendChannel::rotation("Part", {0, 170, 0}), 0.5f, 30},
                      TimingCase{"Scale", BlendChannel::scale("Part", {2, 2, 2}), 0.1f, 6},
                      TimingCase{"ZeroDuration", BlendChannel::position("Part", {0, 0, 4}), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, BlendsAreLinearInTime) {
    animator->set_bool("open", true);
    engine.run_frames(30);
    // Half of the one-second clip gives half of 90 degrees; an eased curve would also pass through
    // the middle here, but the tests that stop elsewhere rely on the same straight line.
    EXPECT_NEAR(yaw(*panel), 45, 0.01);
    animator->set_bool("lift", true);
    engine.run_frames(15);
    // 15 of the 30 frames of "lift" take the door to half of its 2 metres.
    EXPECT_NEAR(animator->transform().local_position().y, 1, kEps);
}

// The way back takes the clip's full duration however far the clip had come. From 1 metre, 15 of
// 30 frames leave 0.5; going down at the speed it rose would already have reached 0.
TEST_F(AnimatorTest, TurningFalseBlendsBackFromWhereItIs) {
    Transform& door = animator->transform();
    animator->set_bool("lift", true);
    engine.run_frames(15);  // half way up
    animator->set_bool("lift", false);
    engine.run_frames(15);
    EXPECT_NEAR(door.local_position().y, 0.5, kEps) << "back over the clip's whole duration";
    engine.run_frames(15);
    EXPECT_NEAR(door.local_position().y, 0, kEps);
}

// "open" has blend-back off, so turning it false releases nothing: the panel keeps its 90 degrees
// instead of returning to rest.
TEST_F(AnimatorTest, AClipWithoutBlendBackHoldsWhenItTurnsFalse) {
    animator->set_bool("open", true);
    engine.run_frames(60);
    animator->set_bool("open", false);
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 90, 0.01);
}

TEST_F(AnimatorTest, TheLatestClipTakesAPropertyOver) {
    animator->set_bool("open", true);
    engine.run_frames(30);  // 45 degrees
    animator->set_bool("close", true);
    // "open" does not blend back, so turning it false leaves the panel to "close", which took it
    // over on the line above.
    animator->set_bool("open", false);
    engine.run_frames(30);
    // The new clip starts from the current pose, not from the old clip's target, and takes its own
    // full second: half of 45 degrees is left after 30 frames.
    EXPECT_NEAR(yaw(*panel), 22.5, 0.01) << "from 45 to 0 over one second";
    engine.run_frames(30);
    EXPECT_NEAR(yaw(*panel), 0, 0.01);
    // "close" is still true from before: setting "open" again swings the door open again.
    animator->set_bool("open", true);
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 90, 0.01);
}

// A second true must not restart the blend. Restarting at 45 degrees with a fresh second would
// give only 67.5 after the remaining 30 frames.
TEST_F(AnimatorTest, SettingTrueAgainKeepsABlendUnderWay) {
    animator->set_bool("open", true);
    engine.run_frames(30);
    animator->set_bool("open", true);
    engine.run_frames(30);
    EXPECT_NEAR(yaw(*panel), 90, 0.01);
}

// Setting a parameter that is already true is not simply ignored: when another clip has since
// taken the property, the call takes it back. Together with the test above, this means the
// animator has to track which clip last drove each property.
TEST_F(AnimatorTest, SettingTrueAgainRetakesAPropertyAnotherClipMoved) {
    animator->set_bool("close", true);
    animator->set_bool("open", true);
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 90, 0.01);
    animator->set_bool("close", true);  // already true, but "open" moved the panel since
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 0, 0.01);
}

TEST_F(AnimatorTest, NothingMovesWhilePausedDisabledOrInactive) {
    animator->set_bool("open", true);
    // With the time scale at 0 frames still run but no animation time passes, so the blend stays
    // at its start.
    engine.time().set_time_scale(0);
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 0, kEps);
    engine.time().set_time_scale(1);

    animator->set_enabled(false);
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 0, kEps);
    EXPECT_TRUE(animator->get_bool("open")) << "parameters still work while disabled";
    animator->set_enabled(true);

    // The blend resumes where it stopped: only these 30 frames and the last 30 count, which
    // together make the full second to 90 degrees. The 60 frames spent inactive add nothing.
    engine.run_frames(30);
    animator->game_object().set_active(false);
    engine.run_frames(60);
    EXPECT_NEAR(yaw(*panel), 45, 0.01);
    animator->game_object().set_active(true);
    engine.run_frames(30);
    EXPECT_NEAR(yaw(*panel), 90, 0.01);
}

// Rest values must survive set_clips(). The clips are replaced while the door is 2 metres up;
// taking that height as the new rest would leave it at 2 after blending back, not at 0.
TEST_F(AnimatorTest, ReplacingTheClipsKeepsRestValues) {
    animator->set_bool("lift", true);
    engine.run_frames(30);
    AnimatorClips again = animator->clips();
    // Index 2 is "lift". Its longer duration makes the way back take 60 frames.
    again.bool_clips[2].duration = 1.0f;
    animator->set_clips(again);
    EXPECT_TRUE(animator->get_bool("lift"));
    animator->set_bool("lift", false);
    engine.run_frames(60);
    EXPECT_NEAR(animator->transform().local_position().y, 0, kEps);
}

TEST(AnimatorLoops, RunOnlyWhileTheAnimatorIsEnabled) {
    Engine engine;
    GameObject& bus = engine.create_object("Bus");
    Transform& fan = engine.create_object("Fan", &bus).transform();
    Transform& wiper = engine.create_object("Wiper", &bus).transform();
    wiper.set_local_position({0, 1, 0});
    Animator& a = bus.add_component<Animator>();
    // After the target, motion and axis come the amplitude, the period in seconds and the degrees
    // per second. A spin uses the last and an oscillation the two before it.
    LoopChannel spin{{ClipProperty::rotation, "Fan", {}}, LoopMotion::spin, {0, 1, 0}, 0, 1, 90};
    LoopChannel sway{
        {ClipProperty::position, "Wiper", {}}, LoopMotion::oscillate, {1, 0, 0}, 0.5f, 1, 0};
    a.set_clips({{}, {}, {{"fan", {spin}}, {"wipe", {sway}}}});
    engine.run_frames(1);  // starts the animator; its loops begin with its first update
    engine.run_frames(59);
    // One second in all, counting the first frame: 90 degrees for the fan and one full period for
    // the wiper.
    EXPECT_LT(off_yaw(fan, 90), 0.01);
    EXPECT_NEAR(wiper.local_position().x, 0, kEps) << "a whole period";
    EXPECT_NEAR(wiper.local_position().y, 1, kEps) << "about its rest position";
    // A quarter second more adds 22.5 degrees to the fan and brings the wiper to the peak of its
    // swing.
    engine.run_frames(15);
    EXPECT_NEAR(wiper.local_position().x, 0.5, kEps) << "a quarter period";

    a.set_enabled(false);
    engine.run_frames(120);
    EXPECT_LT(off_yaw(fan, 112.5), 0.01);
    EXPECT_NEAR(wiper.local_position().x, 0.5, kEps);

    a.set_enabled(true);
    // Loops continue from their stored phase, as if the disabled time had not passed. 45 frames
    // add 67.5 degrees to 112.5, and the wiper completes its second period.
    engine.run_frames(45);
    EXPECT_LT(off_yaw(fan, 180), 0.01);
    EXPECT_NEAR(wiper.local_position().x, 0, kEps);
}

TEST(AnimatorValues, NumbersAndColoursBlendThroughTheirSetters) {
    Engine engine;
    GameObject& lamp = engine.create_object("Lamp");
    Animator& a = lamp.add_component<Animator>();
    a.set_clips({{},
                 {{"on",
                   0.5f,
                   true,
                   {BlendChannel::number("glow", 1.0f),
                    BlendChannel::colour("tint", {1.0f, 0.5f, 0.0f, 1.0f})}}},
                 {}});
    std::vector<float> glow;
    AnimValue tint{};
    // The second argument is the value to blend from and return to, since the animator has no
    // transform to read it from. A single number travels in the first element.
    a.bind_value("glow", {0, 0, 0, 0}, [&](const AnimValue& v) { glow.push_back(v[0]); });
    a.bind_value("tint", {0, 0, 0, 1}, [&](const AnimValue& v) { tint = v; });
    engine.run_frames(1);
    a.set_bool("on", true);
    engine.run_frames(15);
    // One call for each blending frame: neither binding nor the idle first frame calls the setter.
    ASSERT_EQ(glow.size(), 15u);
    EXPECT_NEAR(glow.back(), 0.5f, kEps);
    // Green goes from 0 to 0.5, so halfway is 0.25, while alpha starts and ends at 1.
    EXPECT_NEAR(tint[1], 0.25f, kEps);
    EXPECT_NEAR(tint[3], 1.0f, kEps);
    engine.run_frames(15);
    EXPECT_NEAR(glow.back(), 1.0f, kEps);
    a.set_bool("on", false);
    engine.run_frames(30);
    EXPECT_NEAR(glow.back(), 0.0f, kEps) << "back to the bound initial value";
    EXPECT_NEAR(tint[0], 0.0f, kEps);
}

// One bad channel must not cost the clip its good ones. Two channels of "open" resolve to nothing
// and the loop spins a position, yet the third channel still has to reach its target.
TEST(AnimatorFaults, ChannelsThatResolveToNothingAreSkippedWithAWarning) {
    Engine engine;
    GameObject& gate = engine.create_object("Gate");
    engine.create_object("Bar", &gate);
    Animator& a = gate.add_component<Animator>();
    LoopChannel bad_spin{{ClipProperty::position, "Bar", {}}, LoopMotion::spin, {0, 1, 0}, 0, 1, 9};
    a.set_clips(
        {{},
         {{"open",
           0.5f,
           true,
           {BlendChannel::rotation("Bar/Missing", {0, 0, 80}), BlendChannel::number("unbound", 1),
            BlendChannel::rotation("Bar", {0, 0, 80})}}},
         {{"bad", {bad_spin}}}});
    // Taken after set_clips(), so the warnings have to come from the first frame, before "open" is
    // ever set.
    std::size_t before = Log::instance().lines().size();
    engine.run_frames(1);
    const Log& log = Log::instance();
    EXPECT_NE(log.find(LogLevel::warning, "names no object 'Bar/Missing'", before), Log::npos);
    EXPECT_NE(log.find(LogLevel::warning, "drives 'unbound', which nothing is bound to", before),
              Log::npos);
    EXPECT_NE(log.find(LogLevel::warning, "spins a property that is not a rotation", before),
              Log::npos);
    a.set_bool("open", true);
    engine.run_frames(30);
    EXPECT_NEAR(gate.transform().child(0).local_rotation().euler_degrees().z, 80, 0.01)
        << "the good channel still plays";
    // The rejected spin must leave the position it names untouched.
    EXPECT_NEAR(distance(gate.transform().child(0).local_position(), {}), 0, kEps);
}

// The panel is destroyed 5 frames into a 30-frame blend. Both runs of 40 frames outlast a whole
// blend, so the rest of the way out and the whole way back play without their target.
TEST(AnimatorFaults, ADestroyedTargetIsLeftAlone) {
    Engine engine;
    GameObject& door = engine.create_object("Door");
    GameObject& panel = engine.create_object("Panel", &door);
    Animator& a = door.add_component<Animator>();
    a.set_clips({{}, {{"open", 0.5f, true, {BlendChannel::rotation("Panel", {0, 90, 0})}}}, {}});
    a.set_bool("open", true);
    engine.run_frames(5);
    engine.destroy(panel);
    std::size_t before = Log::instance().lines().size();
    engine.run_frames(40);
    a.set_bool("open", false);
    engine.run_frames(40);
    EXPECT_EQ(Log::instance().find(LogLevel::error, "Door", before), Log::npos);
}

}  // namespace
