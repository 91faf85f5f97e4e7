// Timed sequences: every kind of wait under time scales 1, 0 and 3, start and stop semantics,
// inner sequences, start by name and failures inside a step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

using namespace engine;

namespace {

// Drives coroutine sequences frame by frame and checks in which frame and order they resume.
// Runner supplies most of the sequences, which append to a trace, count their steps or record the
// frame they finished in. A test starts one with start_sequence, which runs the body at once up to
// its first wait, then advances an engine of its own with frame() or run_frames() and compares.
// The log is shared by the whole process, so log searches begin at a position taken beforehand.
class Runner : public Behaviour {
public:
    std::string trace;
    int finished_frame = -1;

    // make_wait is taken by value so that the coroutine keeps its own copy: the function object
    // built in the caller's expression is gone by the time the sequence resumes. finished_frame
    // stays -1 if the wait never ends.
    Sequence run(std::function<WaitAwaiter()> make_wait) {
        trace += "begin;";
        co_await make_wait();
        finished_frame = int(engine().time().frame_count());
        trace += "end;";
    }
    // Counts once when started and once more in each later frame, so n frames give n + 1. The
    // caller's counter is held by reference and must outlive the sequence.
    Sequence ticker(int& count) {
        for (;;) {
            ++count;
            co_await next_frame();
        }
    }
    Sequence inner() {
        trace += "inner-begin;";
        co_await wait_seconds(1.0);
        trace += "inner-end;";
    }
    Sequence outer() {
        trace += "outer-begin;";
        co_await inner();
        trace += "outer-end;";
    }
    // Fails on purpose in its second step: using the empty Ref ends the sequence, so the trace
    // line after it is not reached.
    Sequence failing() {
        co_await next_frame();
        Ref<GameObject> nothing;
        nothing->set_active(true);
        trace += "unreachable;";
    }
    // Has no wait, so it has already ended when start_sequence returns; co_return is what makes it
    // a coroutine.
    Sequence Named() {
        trace += "named;";
        co_return;
    }
};

// The error line of a failed sequence names the class by this registered name, not by its C++
// name.
REGISTER_CLASS(Runner, "SequenceTestRunner") {
    b.sequence("Named", &Runner::Named);
}

struct Case {
    const char* name;
    std::function<WaitAwaiter()> wait;
    float scale;
    int expected_frame;  // -1: never within the frames run
};

class Waits : public ::testing::TestWithParam<Case> {};

TEST_P(Waits, ResumeInTheFirstFrameTheWaitHolds) {
    const Case& c = GetParam();
    Engine e;
    Runner& r = e.create_object("r").add_component<Runner>();
    e.time().set_time_scale(c.scale);
    r.start_sequence(r.run(c.wait));
    EXPECT_EQ(r.trace, "begin;") << "start runs the body at once up to its first wait";
    e.run_frames(200);
    EXPECT_EQ(r.finished_frame, c.expected_frame);
}

// At scale 3 a frame of 1/60 s counts as 0.05 s, so 2 s take 40 frames; at scale 0 scaled time
// stands still and the wait never ends. Real-time waits need 120 frames at any scale. A wait of
// zero length still gives up control and resumes in frame 1.
INSTANTIATE_TEST_SUITE_P(AllKinds, Waits,
                         ::testing::Values(
                             // 2 s of 1/60 s frames is exactly frame 120, not one late.
                             Case{"scaled_1", [] { return wait_seconds(2.0); }, 1.0f, 120},
                             Case{"scaled_3", [] { return wait_seconds(2.0); }, 3.0f, 40},
                             Case{"scaled_0", [] { return wait_seconds(2.0); }, 0.0f, -1},
                             Case{"scaled_zero_length", [] { return wait_seconds(0.0); }, 1.0f, 1},
                             Case{"real_1", [] { return wait_real_seconds(2.0); }, 1.0f, 120},
                             Case{"real_3", [] { return wait_real_seconds(2.0); }, 3.0f, 120},
                             Case{"real_0", [] { return wait_real_seconds(2.0); }, 0.0f, 120},
                             Case{"next_frame_0", [] { return next_frame(); }, 0.0f, 1},
                             Case{"next_frame_3", [] { return next_frame(); }, 3.0f, 1},
                             // Started before the first frame: that frame's end.
                             Case{"end_of_frame_0", [] { return end_of_frame(); }, 0.0f, 1},
                             Case{"end_of_frame_3", [] { return end_of_frame(); }, 3.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Waits, UntilPredicateHoldsUnderAnyTimeScale) {
    for (float scale : {0.0f, 1.0f, 3.0f}) {
        Engine e;
        e.time().set_time_scale(scale);
        Runner& r = e.create_object("r").add_component<Runner>();
        r.start_sequence(
            r.run([&e] { return wait_until([&e] { return e.time().frame_count() >= 50; }); }));
        e.run_frames(80);
        // The predicate is asked in frame 50 itself, so the sequence resumes there and not one
        // frame later.
        EXPECT_EQ(r.finished_frame, 50) << "time scale " << scale;
    }
}

TEST(Waits, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    struct Order : Behaviour {
        std::string trace;
        void late_update() override { trace += "late;"; }
        Sequence s() {
            co_await next_frame();
            trace += "resume;";
            co_await end_of_frame();
            trace += "eof;";
        }
    };
    Engine e;
    Order& o = e.create_object("o").add_component<Order>();
    e.frame();
    // Drops what late_update wrote in the warm-up frame, so that the trace covers exactly one
    // frame.
    o.trace.clear();
    o.start_sequence(o.s());
    e.frame();
    EXPECT_EQ(o.trace, "resume;late;eof;");
}

TEST(Sequences, AwaitingAnotherStartsItAndResumesAtItsEnd) {
    Engine e;
    Runner& r = e.create_object("r").add_component<Runner>();
    r.start_sequence(r.outer());
    EXPECT_EQ(r.trace, "outer-begin;inner-begin;");
    // The inner wait of 1 s ends in frame 60. The outer sequence resumes only in the frame after
    // that, so its last entry is still absent here.
    e.run_frames(60);
    EXPECT_EQ(r.trace, "outer-begin;inner-begin;inner-end;");
    e.frame();
    EXPECT_EQ(r.trace, "outer-begin;inner-begin;inner-end;outer-end;");
}

TEST(Sequences, StoppingTheOuterLeavesTheInnerRunning) {
    Engine e;
    Runner& r = e.create_object("r").add_component<Runner>();
    SequenceHandle outer = r.start_sequence(r.outer());
    e.frame();
    r.stop_sequence(outer);
    EXPECT_FALSE(r.sequence_running(outer));
    e.run_frames(80);
    // The inner sequence reaches its end in frame 60 of the 81 run, while outer-end never appears.
    EXPECT_EQ(r.trace, "outer-begin;inner-begin;inner-end;");
}

// The caller that wants an inner sequence to end with the outer one starts it itself and waits
// for its handle: the same frames as awaiting it, and the handle is the caller's to stop.
TEST(Sequences, WaitingForAHandleResumesAtItsEndAndAtOnceWhenItHasEnded) {
    struct Holder : Runner {
        SequenceHandle held;
        Sequence holding() {
            trace += "outer-begin;";
            held = start_sequence(inner());
            co_await wait_for(held);
            trace += "outer-end;";
            // The handle has already ended, so this wait costs no frame: outer-end and again are
            // written in the same one.
            co_await wait_for(held);
            trace += "again;";
        }
    };
    Engine e;
    Holder& h = e.create_object("h").add_component<Holder>();
    SequenceHandle outer = h.start_sequence(h.holding());
    EXPECT_EQ(h.trace, "outer-begin;inner-begin;");
    e.run_frames(60);
    EXPECT_EQ(h.trace, "outer-begin;inner-begin;inner-end;");
    e.frame();
    EXPECT_EQ(h.trace, "outer-begin;inner-begin;inner-end;outer-end;again;");
    EXPECT_FALSE(h.sequence_running(outer));

    h.trace.clear();
    outer = h.start_sequence(h.holding());
    e.frame();
    h.stop_sequence(outer);
    // Stopping the outer sequence alone would leave the held one running, so both are stopped; 80
    // more frames then add nothing.
    h.stop_sequence(h.held);
    e.run_frames(80);
    EXPECT_EQ(h.trace, "outer-begin;inner-begin;");
}

TEST(Sequences, StopAllEndsEveryOneOfTheBehaviourOnly) {
    Engine e;
    Runner& a = e.create_object("a").add_component<Runner>();
    Runner& b = e.create_object("b").add_component<Runner>();
    int ca = 0, cb = 0;
    a.start_sequence(a.ticker(ca));
    a.start_sequence(a.ticker(ca));
    b.start_sequence(b.ticker(cb));
    e.run_frames(2);
    a.stop_all_sequences();
    e.run_frames(3);
    // Two tickers count 2 at the start and 2 in each of two frames, which makes 6 before the stop.
    // The single one of b goes on through all five frames: 1 + 5 = 6. Only that one is left in the
    // scheduler.
    EXPECT_EQ(ca, 6);
    EXPECT_EQ(cb, 6);
    EXPECT_EQ(e.scheduler().count(), 1u);
}

TEST(Sequences, ResumeInStartOrder) {
    struct Ordered : Behaviour {
        std::string trace;
        Sequence s(char c) {
            for (;;) {
                co_await next_frame();
                trace += c;
            }
        }
    };
    Engine e;
    Ordered& o = e.create_object("o").add_component<Ordered>();
    o.start_sequence(o.s('a'));
    o.start_sequence(o.s('b'));
    o.start_sequence(o.s('c'));
    e.run_frames(2);
    EXPECT_EQ(o.trace, "abcabc");
}

TEST(Sequences, AFailingStepEndsThatSequenceWithAnErrorLine) {
    Engine e;
    Runner& r = e.create_object("Stop1").add_component<Runner>();
    int count = 0;
    SequenceHandle bad = r.start_sequence(r.failing(), "Boarding");
    r.start_sequence(r.ticker(count));
    std::size_t before = Log::instance().lines().size();
    e.run_frames(3);
    EXPECT_FALSE(r.sequence_running(bad));
    // One count at the start and one in each of three frames, including the frame in which the
    // other sequence failed.
    EXPECT_EQ(count, 4) << "the other sequence goes on";
    EXPECT_EQ(r.trace, "");
    EXPECT_NE(Log::instance().find(LogLevel::error, "SequenceTestRunner.Boarding", before),
              Log::npos);
}

TEST(Sequences, StartByNameThroughTheRegistry) {
    Engine e;
    Runner& r = e.create_object("r").add_component<Runner>();
    SequenceHandle h = r.start_sequence("Named");
    EXPECT_EQ(r.trace, "named;");
    // The handle was valid but its sequence ran to the end inside the start call; an unknown name
    // gives an empty handle instead.
    EXPECT_FALSE(r.sequence_running(h));
    std::size_t before = Log::instance().lines().size();
    EXPECT_FALSE(r.start_sequence("NoSuchSequence"));
    EXPECT_NE(Log::instance().find(LogLevel::error, "NoSuchSequence", before), Log::npos);
}

TEST(Sequences, ASequenceMayStopItself) {
    struct SelfStop : Behaviour {
        int steps = 0;
        Sequence s() {
            for (;;) {
                ++steps;
                // Called from inside the running coroutine, which still goes on to the wait below,
                // so its frame must stay alive until it suspends. Steps 1, 2 and 3 fall in the
                // start call and frames 1 and 2; after that it is not resumed.
                if (steps == 3) stop_all_sequences();
                co_await next_frame();
            }
        }
    };
    Engine e;
    SelfStop& s = e.create_object("o").add_component<SelfStop>();
    s.start_sequence(s.s());
    e.run_frames(10);
    EXPECT_EQ(s.steps, 3);
}

TEST(Sequences, DestroyingTheOwnerEndsItsSequences) {
    Engine e;
    GameObject& o = e.create_object("o");
    Runner& r = o.add_component<Runner>();
    int count = 0;
    SequenceHandle h = r.start_sequence(r.ticker(count));
    e.frame();
    e.destroy(o);
    // Asked through the scheduler, because the component that started the sequence goes with its
    // object.
    EXPECT_FALSE(e.scheduler().running(h));
    e.run_frames(3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(e.scheduler().count(), 0u);
}

}  // namespace
