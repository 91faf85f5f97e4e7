// The lifecycle rules of engine.h, one test (or a small group) per rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Appends "<name>.<hook>" to a shared journal for every hook it hears.
class Journal : public Behaviour {
public:
    // Keeps a reference to the caller's vector, so that vector has to outlive the behaviour: hooks
    // may still append to it while the engine is torn down.
    Journal(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixed_update() override { note("fixed_update"); }
    void late_update() override { note("late_update"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }
    // The tag comes after the hook, so such an entry ends in the tag and a filter by hook suffix
    // does not pick it up.
    void trigger_enter(const Contact& c) override { note("trigger_enter:" + std::string(c.tag)); }
    // One hook carries both directions; the journal splits them by the flag so a test can read the
    // order.
    void application_pause(bool p) override { note(p ? "pause" : "resume"); }
    void application_quit() override { note("quit"); }

private:
    void note(const std::string& hook) { out_.push_back(name_ + "." + hook); }
    std::vector<std::string>& out_;
    std::string name_;
};

// Keeps, in order, the entries that end in the given hook. Callers pass the leading dot, and it
// matters: ".update" picks "a.update" but not "a.fixed_update" or "a.late_update", whose last
// seven characters are "_update".
std::vector<std::string> only(const std::vector<std::string>& all, const std::string& hook) {
    std::vector<std::string> out;
    // The size test comes first because the sizes are unsigned: for an entry shorter than the hook
    // the subtraction would wrap to a huge position and compare would throw.
    for (const auto& s : all)
        if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(s);
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine, which says goodbye to every behaviour
    // Has to stay below log. Members are destroyed in reverse order of declaration, so the engine
    // goes first and its last hooks still find a live vector.
    Engine engine;
};

// No frame runs here: both hooks are called inside add_component, so a component is already awake
// when the caller gets its reference.
TEST_F(Lifecycle, Rule1AwakeThenOnEnableWhenAddedToActiveObject) {
    GameObject& o = engine.create_object("o");
    o.add_component<Journal>(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.on_enable"}));
}

// Awake belongs to the behaviour's life and comes once, while on_enable comes with each
// activation. Adding to an inactive object only postpones the pair until the object is switched
// on.
TEST_F(Lifecycle, Rule1InactiveObjectAwakesOnFirstActivationOnly) {
    GameObject& o = engine.create_object("o");
    o.set_active(false);
    o.add_component<Journal>(log, "a");
    EXPECT_TRUE(log.empty());
    o.set_active(true);
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.awake", "a.on_enable", "a.on_disable", "a.on_enable"}));
}

// The child's own flag stays on throughout; only the parent holds it asleep. Switching the parent
// on therefore wakes the child without a call on the child itself.
TEST_F(Lifecycle, Rule1ChildOfInactiveParentWakesWithIt) {
    GameObject& parent = engine.create_object("p");
    parent.set_active(false);
    GameObject& child = engine.create_object("c", &parent);
    child.add_component<Journal>(log, "c");
    EXPECT_FALSE(child.active_in_hierarchy());
    parent.set_active(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.on_enable"}));
}

TEST_F(Lifecycle, Rule1DisabledBehaviourAwakesButIsNotEnabled) {
    GameObject& o = engine.create_object("o");
    o.set_active(false);
    Journal& j = o.add_component<Journal>(log, "a");
    // Disabled before it ever woke, so there is no on_enable to undo and no on_disable is heard
    // either.
    j.set_enabled(false);
    o.set_active(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake"}));
}

TEST_F(Lifecycle, Rule2AllAwakesOfALoadedSceneBeforeAnyStart) {
    // The builder is stored now and run later, at the end of the frame that follows load_scene. It
    // captures the fixture to reach log.
    engine.scenes().add({"Two"}, 1, [this](Engine& e) {
        e.create_object("first").add_component<Journal>(log, "first");
        e.create_object("second").add_component<Journal>(log, "second");
        EXPECT_TRUE(log.empty()) << "nothing wakes while the builder runs";
    });
    engine.load_scene("Two");
    engine.frame();  // the load happens at the end of this frame
    // Waking goes object by object in creation order, each awake directly followed by its own
    // on_enable. What the rule holds back is start, which waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first.awake", "first.on_enable", "second.awake",
                                             "second.on_enable"}));
    engine.frame();
    std::vector<std::string> starts = only(log, ".start");
    EXPECT_EQ(starts, (std::vector<std::string>{"first.start", "second.start"}));
    // The starts come before the first update of either.
    auto first_update = std::find(log.begin(), log.end(), "first.update");
    auto second_start = std::find(log.begin(), log.end(), "second.start");
    // A missing second.start would leave end() on the left, which is less than nothing, so the
    // check fails then too.
    EXPECT_LT(second_start, first_update);
}

// A builder that fails leaves no half scene behind to fail again on every frame: one line says
// the scene cannot be built and why, and nothing of it wakes.
TEST_F(Lifecycle, AFailedBuilderIsOneLineAndLeavesTheSceneEmpty) {
    engine.scenes().add({"Broken"}, 1, [this](Engine& e) {
        // One object is made before the throw, so there is something half built that has to be
        // cleared away.
        e.create_object("built").add_component<Journal>(log, "built");
        throw std::runtime_error("map.json: terrain: too large");
    });
    // The log is one instance for the whole process and may hold lines of earlier tests; the exact
    // count below needs it empty.
    Log::instance().clear();
    engine.load_scene("Broken");
    // The first frame tries the load. The other four would each add a line if the failed scene
    // were tried again.
    for (int i = 0; i < 5; ++i) engine.frame();
    // No goodbye hooks are expected either: a behaviour that never woke is dropped in silence.
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(engine.find("built"), nullptr);
    ASSERT_EQ(Log::instance().lines().size(), 1u);
    EXPECT_EQ(Log::instance().lines()[0].text,
              "scene: cannot build Broken: exception: map.json: terrain: too large");
}

TEST_F(Lifecycle, Rule2StartOnceBeforeFirstUpdateInNextFrame) {
    GameObject& o = engine.create_object("o");
    Journal& j = o.add_component<Journal>(log, "a");
    // Adding it to an active object already woke and enabled it. Disabling it before the first
    // frame is what holds start back.
    j.set_enabled(false);
    engine.frame();
    EXPECT_TRUE(only(log, ".start").empty()) << "a disabled behaviour does not start";
    j.set_enabled(true);
    engine.frame();
    // Off and on again between two frames: this brings another on_enable but no second start.
    j.set_enabled(false);
    j.set_enabled(true);
    engine.frame();
    EXPECT_EQ(only(log, ".start").size(), 1u);
    // Three frames ran, and the behaviour was disabled in the first, which leaves two updates.
    EXPECT_EQ(only(log, ".update").size(), 2u);
    auto start = std::find(log.begin(), log.end(), "a.start");
    auto update = std::find(log.begin(), log.end(), "a.update");
    EXPECT_LT(start, update);
}

class Sequenced : public Behaviour {
public:
    int steps = 0;
    // Never returns by itself, so it ends only when the engine stops it. The count goes up before
    // each wait, so steps is one ahead of the frames waited through.
    Sequence count_frames() {
        for (;;) {
            ++steps;
            co_await next_frame();
        }
    }
};

TEST_F(Lifecycle, Rule3FrameOrder) {
    engine.time().set_time_scale(1.0f);
    GameObject& o = engine.create_object("o");
    o.add_component<Journal>(log, "a");
    // This frame's 1/60 s is still short of a 0.02 s step. With the six frames below the total is
    // 7/60 s, about 0.117 s: five whole steps, with 1/60 s left over.
    engine.frame();  // start
    log.clear();
    // Frames of 1/60 s: a fixed step of 0.02 s is due in most frames, never two.
    for (int i = 0; i < 6; ++i) engine.frame();
    std::vector<std::string> fixed = only(log, ".fixed_update");
    EXPECT_EQ(fixed.size(), 5u) << "0.1 s of frames hold five fixed steps";
    // Written as i + 1 < size() because size() - 1 would wrap on an empty log. With a single
    // behaviour in the scene nothing can come between its update and its late_update, so looking
    // at the next entry is enough.
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i] == "a.update") {
            EXPECT_EQ(log[i + 1], "a.late_update");
        }
    }
}

TEST_F(Lifecycle, Rule4DeactivationStopsSequencesDisablingDoesNot) {
    GameObject& o = engine.create_object("o");
    auto& s = o.add_component<Sequenced>();
    // Starting runs the body up to its first wait at once, so steps is 1 before any frame. Three
    // frames make it 4, and two more while disabled make it 6.
    SequenceHandle h = s.start_sequence(s.count_frames());
    engine.run_frames(3);
    EXPECT_EQ(s.steps, 4);
    s.set_enabled(false);
    engine.run_frames(2);
    EXPECT_EQ(s.steps, 6) << "a disabled behaviour's sequences keep running";
    EXPECT_TRUE(s.sequence_running(h));
    s.set_enabled(true);
    o.set_active(false);
    // Asked before another frame runs: deactivation stops the sequence at once, not at the next
    // resume.
    EXPECT_FALSE(s.sequence_running(h));
    o.set_active(true);
    engine.run_frames(2);
    EXPECT_EQ(s.steps, 6) << "reactivation does not restart a stopped sequence";
}

TEST_F(Lifecycle, Rule4ParentDeactivationDisablesChildren) {
    GameObject& parent = engine.create_object("p");
    GameObject& child = engine.create_object("c", &parent);
    child.add_component<Journal>(log, "c");
    log.clear();
    parent.set_active(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.on_disable"}));
    // The child is already asleep through its parent, so clearing its own flag is silent. It
    // counts only when the parent comes back: the child then has a reason of its own to stay off.
    child.set_active(false);
    parent.set_active(true);
    EXPECT_EQ(log.size(), 1u) << "a child inactive on its own stays asleep";
}

TEST_F(Lifecycle, Rule5DestroyReadsGoneAtOnceHooksAtEndOfFrame) {
    GameObject& parent = engine.create_object("p");
    GameObject& child = engine.create_object("c", &parent);
    Journal& j = child.add_component<Journal>(log, "c");
    // Lets the behaviour start first, so that a missing update after the destroy is due to the
    // destroy and not to a start still pending.
    engine.frame();
    log.clear();
    // A Ref turns false as soon as its target is marked destroyed, even though the behaviour still
    // exists to hear its last hooks at the end of the frame.
    Ref<Journal> ref = &j;
    engine.destroy(parent);
    EXPECT_FALSE(ref) << "gone at once";
    // Only the parent was destroyed by name; the mark covers its children as well, and find passes
    // over them.
    EXPECT_EQ(engine.find("c"), nullptr);
    EXPECT_TRUE(log.empty()) << "hooks wait for the end of the frame";
    engine.frame();
    EXPECT_TRUE(only(log, ".update").empty()) << "no update after destroy";
    EXPECT_EQ(only(log, ".on_disable").size(), 1u);
    EXPECT_EQ(only(log, ".on_destroy").size(), 1u);
    EXPECT_TRUE(engine.active_scene().roots().empty());
}

TEST_F(Lifecycle, Rule5DestroyingAComponentLeavesTheObject) {
    GameObject& o = engine.create_object("o");
    Journal& j = o.add_component<Journal>(log, "a");
    engine.destroy(j);
    // Lookups skip a destroyed component at once, while the object's list gives it up only at the
    // end of the frame, as checked below.
    EXPECT_EQ(o.get_component<Journal>(), nullptr);
    engine.frame();
    EXPECT_TRUE(o.components().empty());
    EXPECT_TRUE(o.alive());
}

// Farewells may destroy more: whatever a farewell destroys says its own goodbye in the same
// frame, and nothing says goodbye twice.
TEST_F(Lifecycle, Rule5FarewellsReachWhatFarewellsDestroy) {
    struct DestroysOnDestroy : Behaviour {
        Component* victim = nullptr;
        // Destroys something while farewells are already being said, so the list of the doomed
        // grows as the engine works through it. The victim must be set before the owner is
        // destroyed.
        void on_destroy() override { engine().destroy(*victim); }
    };
    GameObject& doomed = engine.create_object("doomed");
    GameObject& keeper = engine.create_object("keeper");
    Journal& kept = keeper.add_component<Journal>(log, "k");
    auto& killer = doomed.add_component<DestroysOnDestroy>();
    killer.victim = &kept;
    Journal& twice = doomed.add_component<Journal>(log, "d");
    engine.frame();
    log.clear();
    // The same component is now doomed twice, by itself and again with its object, yet it may hear
    // only one pair of hooks.
    engine.destroy(twice);
    engine.destroy(doomed);
    engine.frame();
    std::vector<std::string> farewells;
    // The part ".on_d" is shared by on_disable and on_destroy and absent from on_enable, so it
    // selects exactly the two farewell hooks.
    for (const auto& line : log)
        if (line.find(".on_d") != std::string::npos) farewells.push_back(line);
    // k comes last because it is destroyed only by the killer's own on_destroy, and still within
    // this one frame. The killer keeps no journal, so its goodbye does not show.
    EXPECT_EQ(farewells, (std::vector<std::string>{"d.on_disable", "d.on_destroy", "k.on_disable",
                                                   "k.on_destroy"}));
    EXPECT_TRUE(keeper.alive());
    EXPECT_TRUE(keeper.components().empty());
}

TEST_F(Lifecycle, Rule5FailingHookIsOneErrorLineAndTheFrameGoesOn) {
    struct Throws : Behaviour {
        // Left empty on purpose: using it in update raises the missing reference error this test
        // looks for.
        Ref<GameObject> missing;
        int after = 0;
        void update() override { missing->set_active(false); }
        void late_update() override { ++after; }
    };
    GameObject& o = engine.create_object("Bus_Player");
    auto& t = o.add_component<Throws>();
    // The log is shared by the whole process, so both searches start here and cannot match a line
    // from an earlier test.
    std::size_t before = Log::instance().lines().size();
    engine.run_frames(2);
    // Update fails in both frames and late_update still runs in both: a failing hook neither skips
    // the rest of the frame nor switches the behaviour off.
    EXPECT_EQ(t.after, 2);
    EXPECT_NE(Log::instance().find(LogLevel::error, "Bus_Player", before), Log::npos);
    EXPECT_NE(Log::instance().find("missing reference", before), Log::npos);
}

TEST_F(Lifecycle, Rule6ContactsReachAwakeBehavioursEvenDisabled) {
    GameObject& o = engine.create_object("o");
    Journal& j = o.add_component<Journal>(log, "a");
    j.set_enabled(false);
    GameObject& other = engine.create_object("cube");
    log.clear();
    engine.send_contact(o, ContactKind::trigger_enter, Contact{nullptr, &other, "Barrier1"});
    EXPECT_EQ(log, (std::vector<std::string>{"a.trigger_enter:Barrier1"}));
    // No frame runs after this, so other is marked destroyed but still exists, and its address may
    // be passed in the contact below.
    engine.destroy(other);
    engine.send_contact(o, ContactKind::trigger_enter, Contact{nullptr, &other, "Barrier1"});
    EXPECT_EQ(log.size(), 1u) << "nothing is heard from a destroyed object";
    GameObject& cube = engine.create_object("cube2");
    o.set_active(false);
    engine.send_contact(o, ContactKind::trigger_enter, Contact{nullptr, &cube, "Barrier1"});
    EXPECT_EQ(log.size(), 1u) << "an inactive object hears no contact";
}

TEST_F(Lifecycle, Rule7PauseAndQuitReachEveryBehaviourAndFlushTheStore) {
    GameObject& o = engine.create_object("o");
    o.add_component<Journal>(log, "a");
    engine.store().set_int("TotalCash", 50);
    EXPECT_TRUE(engine.store().dirty());
    // Drops the awake and on_enable entries, so the final comparison holds only the pause and quit
    // hooks.
    log.clear();
    engine.application_pause(true);
    EXPECT_FALSE(engine.store().dirty());
    engine.application_pause(false);
    // Dirties the store again; otherwise the check after quit would pass on the flush the pause
    // already did.
    engine.store().set_int("TotalCash", 100);
    engine.application_quit();
    EXPECT_FALSE(engine.store().dirty());
    EXPECT_EQ(log, (std::vector<std::string>{"a.pause", "a.resume", "a.quit"}));
}

// Stands outside the fixture because it needs its own store file and has to end the engine midway.
// The process id in the folder name keeps test runs at the same time apart.
TEST(Autosave, UnflushedWritesReachTheFileWithinFiveSeconds) {
    auto dir = std::filesystem::temp_directory_path() /
               ("busgame-autosave-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        EngineConfig config;
        config.store_file = dir / "store.db";
        Engine e(std::move(config));
        e.store().set_int("TotalCash", 700);
        // Sixty frames of 1/60 s make one second, still inside the five. The next 240 bring the
        // total to five seconds, by which time the store must have been written.
        e.run_frames(60);
        EXPECT_TRUE(e.store().dirty()) << "no write on every frame";
        e.run_frames(4 * 60);
        EXPECT_FALSE(e.store().dirty());
        // Written after the autosave and never flushed. The engine is destroyed at the end of this
        // block without a quit, so the file keeps 700 and this value is lost.
        e.store().set_int("TotalCash", 750);
    }  // no quit: as if the process died here
    Store reopened(dir / "store.db");
    EXPECT_EQ(reopened.get_int("TotalCash"), 700);
    std::filesystem::remove_all(dir);
}

TEST_F(Lifecycle, SceneLoadReplacesObjectsAndKeepsPersistentOnes) {
    // The scene answers to both names, and the first is the one it reports: loading "GamePlay"
    // below gives an active scene called "Gameplay".
    engine.scenes().add({"Gameplay", "GamePlay"}, 4, [](Engine& e) { e.create_object("Level"); });
    engine.scenes().add({"Garage"}, 2, [](Engine& e) { e.create_object("Menu"); });
    GameObject& keeper = engine.create_object("AdsController");
    // Without this the object would go with the old scene, as Temporary does.
    engine.dont_destroy_on_load(keeper);
    engine.create_object("Temporary");
    EXPECT_TRUE(engine.load_scene("GamePlay"));
    EXPECT_NE(engine.find("Temporary"), nullptr) << "the load waits for the end of the frame";
    engine.frame();
    EXPECT_EQ(engine.active_scene().name(), "Gameplay");
    EXPECT_EQ(engine.find("Temporary"), nullptr);
    EXPECT_NE(engine.find("AdsController"), nullptr);
    // Here the scene is chosen by the number it was registered with, not by its place in the order
    // of registration.
    EXPECT_TRUE(engine.load_scene(2));
    engine.frame();
    EXPECT_EQ(engine.active_scene().name(), "Garage");
    engine.reload_scene();
    engine.frame();
    EXPECT_NE(engine.find("Menu"), nullptr);
    std::size_t before = Log::instance().lines().size();
    // An unknown name is refused at the call and nothing is queued, so the frame below leaves
    // Garage in place.
    EXPECT_FALSE(engine.load_scene("Nowhere"));
    EXPECT_NE(Log::instance().find(LogLevel::error, "Nowhere", before), Log::npos);
    engine.frame();
    EXPECT_EQ(engine.active_scene().name(), "Garage");
}

}  // namespace
