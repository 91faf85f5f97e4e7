// Contact dispatch of the physics world (lifecycle rule 6): trigger enters and exits, volumes
// destroyed or disabled while something is inside, overlapping volumes, solid hits with the
// other object's tag, colliders on children of a body, and many static solids telling apart
// which one was met.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

// Writes "enter:<tag>", "exit:<tag>" and "hit:<tag>" for every contact its object hears.
class Recorder : public Behaviour {
public:
    // The recorder keeps a reference to the caller's vector, so several recorders can append to
    // one log in dispatch order, and that vector must outlive the object that carries the
    // recorder.
    explicit Recorder(std::vector<std::string>& out) : out_(out) {}
    void trigger_enter(const Contact& c) override { out_.push_back("enter:" + std::string(c.tag)); }
    void trigger_exit(const Contact& c) override { out_.push_back("exit:" + std::string(c.tag)); }
    void collision_enter(const Contact& c) override { out_.push_back("hit:" + std::string(c.tag)); }

private:
    std::vector<std::string>& out_;
};

using Lines = std::vector<std::string>;

// Each test builds its own world here, moves a player body through it by hand or by velocity, and
// compares two logs as whole sequences: what the player heard and what the volumes or walls heard.
// Whole-sequence equality means a repeated, missing or extra contact fails as surely as a wrong
// tag.
class PhysicsContacts : public ::testing::Test {
protected:
    PhysicsContacts() : engine(config()) {}
    // Static because it runs in the constructor's initializer list, before the engine member
    // exists. The config owns its clock through a unique_ptr, so it is handed over by move and
    // cannot be shared between engines. The clock gets the fixed step as its length, which lets
    // the tests count physics steps in frames.
    static EngineConfig config() {
        EngineConfig c;
        c.clock = std::make_unique<VirtualClock>(kFixedStepTicks);
        return c;
    }

    // The box is centred on the object, so the default size at z 10 reaches from z 8 to z 12.
    // Every volume of a test writes to the same volume_log, and that log therefore shows what was
    // met but not which volume met it.
    GameObject& volume(const char* tag, Vec3 at, Vec3 size = {4, 4, 4}) {
        GameObject& o = engine.create_object(tag);
        o.set_tag(tag);
        o.transform().set_position(at);
        BoxCollider& box = o.add_component<BoxCollider>();
        box.set_size(size);
        box.set_trigger(true);
        o.add_component<Recorder>(volume_log);
        return o;
    }

    // A 1 m box body that floats (no gravity), tagged "Player", recording into `log`.
    Rigidbody& player(Vec3 at) {
        // The box keeps its default size, so a player at z 10 covers z 9.5 to 10.5. Without
        // gravity the body stays where a test places it, and contacts come only from the moves the
        // test makes.
        GameObject& o = engine.create_object("player");
        o.set_tag("Player");
        o.transform().set_position(at);
        o.add_component<BoxCollider>();
        o.add_component<Recorder>(log);
        Rigidbody& rb = o.add_component<Rigidbody>();
        rb.set_use_gravity(false);
        return rb;
    }

    // Declared before the engine because members are destroyed in reverse order: the recorders
    // inside the engine hold references to these vectors, which must still exist while the engine
    // shuts down.
    Lines log, volume_log;
    Engine engine;
};

TEST_F(PhysicsContacts, TriggerFiresOncePerEntryWithTheVolumesTag) {
    volume("Checkpoint", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 0});
    engine.run_frames(3);
    EXPECT_TRUE(log.empty());
    // The player goes from z 0, well short of the volume's near face at z 8, to its centre. The 30
    // frames spent inside would show any enter that is repeated per step.
    rb.place({0, 0, 10}, {});
    engine.run_frames(30);
    EXPECT_EQ(log, (Lines{"enter:Checkpoint"}));
    EXPECT_EQ(volume_log, (Lines{"enter:Player"}));
    rb.place({0, 0, 20}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Checkpoint", "exit:Checkpoint"}));
    EXPECT_EQ(volume_log, (Lines{"enter:Player", "exit:Player"}));
    // Coming back after an exit is a new entry, so the pair must have been forgotten when the
    // player left.
    rb.place({0, 0, 10}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Checkpoint", "exit:Checkpoint", "enter:Checkpoint"}));
}

TEST_F(PhysicsContacts, DrivingThroughAVolumeEntersAndExitsOnce) {
    // The gate covers z 9 to 11. The player's front face starts at z 0.5 and reaches it after 8.5
    // m, and its back face clears z 11 after 11.5 m. At 10 m/s that is an overlap of about 0.3 s,
    // many steps long, which must still give one enter and one exit.
    volume("Gate", {0, 0, 10}, {6, 6, 2});
    Rigidbody& rb = player({0, 0, 0});
    rb.set_velocity({0, 0, 10});
    engine.run_frames(150);
    EXPECT_EQ(log, (Lines{"enter:Gate", "exit:Gate"}));
}

TEST_F(PhysicsContacts, DestroyedVolumeSendsNoExitAndCannotFireAgain) {
    GameObject& v = volume("Stop", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 10});
    engine.run_frames(2);
    ASSERT_EQ(log, (Lines{"enter:Stop"}));
    engine.destroy(v);
    // Moving away from where the volume stood would bring an exit, and moving back would bring a
    // second enter, if the world still held the pair or the collider.
    rb.place({0, 0, 30}, {});
    engine.run_frames(2);
    rb.place({0, 0, 10}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Stop"}));
}

TEST_F(PhysicsContacts, VolumeDestroyedByItsEnterHandlerSendsNoExit) {
    // As a one-shot trigger does: the handler destroys the volume in the step it fires.
    class OneShot : public Behaviour {
    public:
        // The handler removes one side of the contact while contacts are being dispatched, so the
        // dispatcher must cope with an object that goes away during its own event.
        void trigger_enter(const Contact& c) override { engine().destroy(*c.other); }
    };
    volume("Once", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 10});
    rb.game_object().add_component<OneShot>();
    engine.run_frames(3);
    rb.place({0, 0, 30}, {});
    engine.run_frames(3);
    EXPECT_EQ(log, (Lines{"enter:Once"}));
    // The empty tag lookup shows that the handler really destroyed the volume. Without it, a
    // missing exit could also mean that the handler never ran.
    EXPECT_TRUE(engine.find_with_tag("Once").empty());
}

TEST_F(PhysicsContacts, DisabledVolumeSendsNoExitAndCannotFireAgain) {
    GameObject& v = volume("Stop", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 10});
    engine.run_frames(2);
    // Only the collider is switched off; the object and its recorder stay active. The silence must
    // therefore come from the world dropping the collider's contacts, not from a missing listener.
    v.get_component<BoxCollider>()->set_enabled(false);
    rb.place({0, 0, 30}, {});
    engine.run_frames(2);
    rb.place({0, 0, 10}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Stop"}));
}

TEST_F(PhysicsContacts, DeactivatedVolumeSendsNoExit) {
    GameObject& v = volume("Stop", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 10});
    engine.run_frames(2);
    // Here the whole object goes inactive, and the collider's own enabled flag is not touched.
    v.set_active(false);
    rb.place({0, 0, 30}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Stop"}));
}

TEST_F(PhysicsContacts, OverlappingVolumesAreTrackedIndependently) {
    volume("A", {0, 0, 0}, {4, 4, 4});  // z from -2 to 2
    volume("B", {0, 0, 3}, {4, 4, 4});  // z from 1 to 5
    // The first placement comes before any frame, so z -10 is never stepped and the first contact
    // is found at z -1, where the player covers -1.5 to -0.5.
    Rigidbody& rb = player({0, 0, -10});
    rb.place({0, 0, -1}, {});  // in A only
    engine.run_frames(2);
    // At z 1.5 the player covers 1 to 2, inside both volumes. At z 4 it covers 3.5 to 4.5, past
    // A's end at 2 but within B, so only A may send an exit.
    rb.place({0, 0, 1.5f}, {});  // in both
    engine.run_frames(2);
    rb.place({0, 0, 4}, {});  // left A, still in B
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:A", "enter:B", "exit:A"}));
    rb.place({0, 0, 20}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:A", "enter:B", "exit:A", "exit:B"}));
}

TEST_F(PhysicsContacts, SolidHitReportsTheOtherObjectsTagOnce) {
    GameObject& wall = engine.create_object("wall");
    wall.set_tag("Warn");
    wall.transform().set_position({0, 0, 5});
    // A new box is solid unless it is made a trigger, so this wall reports hits instead of enters.
    wall.add_component<BoxCollider>().set_size({10, 10, 1});
    wall.add_component<Recorder>(volume_log);
    Rigidbody& rb = player({0, 0, 0});
    rb.set_velocity({0, 0, 4});
    // The wall's near face is at z 4.5, so the player's front touches it when its centre is at z
    // 4, about one second in at 4 m/s. The frames after that keep the two together and must not
    // add a second hit.
    engine.run_frames(100);
    EXPECT_EQ(log, (Lines{"hit:Warn"}));
    EXPECT_EQ(volume_log, (Lines{"hit:Player"}));
    EXPECT_LT(rb.position().z, 4.6f);  // it was stopped by the wall
}

TEST_F(PhysicsContacts, ColliderOnAChildOfABodyAlsoReportsToTheBody) {
    volume("Checkpoint", {0, 0, 10});
    // The bus has a body but no collider of its own; its only shape is the shell, a child one
    // metre ahead. Both objects get a recorder, to show that one contact reaches the collider's
    // object and the body above it.
    GameObject& bus = engine.create_object("bus");
    bus.set_tag("Player");
    bus.add_component<Recorder>(log);
    Rigidbody& rb = bus.add_component<Rigidbody>();
    rb.set_use_gravity(false);
    GameObject& shell = engine.create_object("shell", &bus);
    shell.transform().set_local_position({0, 0, 1});
    shell.set_tag("Shell");
    shell.add_component<BoxCollider>();
    Lines shell_log;
    shell.add_component<Recorder>(shell_log);
    // This frame runs with the shell at z 1, outside the volume. Placing the body at z 9 then
    // carries the shell to z 10, the volume's centre.
    engine.frame();
    rb.place({0, 0, 9}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Checkpoint"}));
    EXPECT_EQ(shell_log, (Lines{"enter:Checkpoint"}));
    // The volume is told the tag of the object that holds the collider, not the tag of the body
    // that owns it.
    EXPECT_EQ(volume_log, (Lines{"enter:Shell"}));
}

TEST_F(PhysicsContacts, KinematicBodyFiresStaticTriggers) {
    volume("Zone", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 0});
    rb.set_kinematic(true);
    engine.frame();
    // A kinematic body is driven by move_to rather than by velocity, and the volume has no body at
    // all. This pair must still be checked for overlap.
    rb.move_to({0, 0, 10}, {});
    engine.run_frames(2);
    EXPECT_EQ(log, (Lines{"enter:Zone"}));
}

// Static solids, however many, each answer for themselves: a hit, a ray and the bounds name the
// one they met, also after another one left the world and after one moved away.
TEST_F(PhysicsContacts, EachOfManyStaticSolidsAnswersForItselfAsTheyLeaveAndMove) {
    std::vector<BoxCollider*> walls;
    // Sized up front because each recorder keeps a reference to its element; growing the vector
    // later would move the elements and leave those references dangling.
    std::vector<Lines> wall_logs(5);
    for (int i = 0; i < 5; ++i) {
        GameObject& wall = engine.create_object("wall");
        wall.set_tag("Wall" + std::to_string(i));
        wall.transform().set_position({10.0f * float(i), 0, 5});
        walls.push_back(&wall.add_component<BoxCollider>());
        walls.back()->set_size({4, 4, 1});
        wall.add_component<Recorder>(wall_logs[std::size_t(i)]);
    }
    PhysicsWorld& world = engine.system<PhysicsWorld>();
    // Casts along z at the given x and returns the collider met, or null on a miss. The walls
    // stand 10 m apart and are 4 m wide, so a ray at x 10 can meet only wall 1.
    auto met = [&](float x) -> Collider* {
        RaycastHit hit;
        return world.raycast({x, 0, 0}, {x, 0, 10}, &hit) ? hit.collider : nullptr;
    };
    // Clears the player's log, then drives a new player into whatever stands at x. The player is
    // destroyed and a frame is run before returning, since a body stopped in front of the wall
    // would otherwise be the first thing a later ray meets.
    auto drive_into = [&](float x) {
        log.clear();
        Rigidbody& rb = player({x, 0, 0});
        rb.set_velocity({0, 0, 4});
        engine.run_frames(100);
        engine.destroy(rb.game_object());
        engine.frame();
    };
    drive_into(20);
    EXPECT_EQ(log, (Lines{"hit:Wall2"}));
    EXPECT_EQ(wall_logs[2], (Lines{"hit:Player"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(met(10.0f * float(i)), walls[std::size_t(i)]) << i;

    // No frame runs before the next ray, so disabling must take effect at once. Wall 4 is then
    // checked through ray and bounds, as removing one solid must not make the later ones answer
    // under another's identity.
    walls[1]->set_enabled(false);
    EXPECT_EQ(met(10), nullptr);
    EXPECT_EQ(met(40), walls[4]);
    Vec3 lo, hi;
    ASSERT_TRUE(world.bounds(*walls[4], lo, hi));
    // Wall 4 is centred at x 40 and z 5 with half sizes 2 and 0.5, which gives 38 for the low x
    // and 5.5 for the high z.
    EXPECT_NEAR(lo.x, 38, 0.1f);
    EXPECT_NEAR(hi.z, 5.5f, 0.1f);
    drive_into(30);
    EXPECT_EQ(log, (Lines{"hit:Wall3"}));

    // The world gets one frame to pick up the moved transform. After it the old place must be
    // empty, and the ray, bounds and hit must all find the wall at x 60, whose low x is 58.
    walls[0]->game_object().transform().set_position({60, 0, 5});
    engine.frame();
    EXPECT_EQ(met(0), nullptr);
    EXPECT_EQ(met(60), walls[0]);
    ASSERT_TRUE(world.bounds(*walls[0], lo, hi));
    EXPECT_NEAR(lo.x, 58, 0.1f);
    drive_into(60);
    EXPECT_EQ(log, (Lines{"hit:Wall0"}));
    EXPECT_EQ(met(40), walls[4]);
}

TEST_F(PhysicsContacts, ListenersHearEveryDispatchedContact) {
    volume("Zone", {0, 0, 10});
    Rigidbody& rb = player({0, 0, 10});
    int heard = 0;
    // The listener is called once per contact, although the two objects each hear their own
    // callback for it. The event's second collider is the player's, which leaves the volume as the
    // first.
    int id = engine.system<PhysicsWorld>().add_contact_listener([&](const ContactEvent& e) {
        EXPECT_EQ(e.kind, ContactKind::trigger_enter);
        EXPECT_EQ(e.second->game_object().tag(), "Player");
        ++heard;
    });
    engine.run_frames(3);
    // Removed before the player leaves: a listener still in place would hear the exit, fail its
    // check on the kind and raise the count to 2.
    engine.system<PhysicsWorld>().remove_contact_listener(id);
    rb.place({0, 0, 40}, {});
    engine.run_frames(2);
    EXPECT_EQ(heard, 1);
}

}  // namespace
