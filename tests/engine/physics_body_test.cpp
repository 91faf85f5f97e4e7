// Rigidbody in the physics world: drag, gravity, kinematic bodies, interpolation, placement,
// transforms written by the game, static meshes and their shared shapes, rays and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/bullet_access.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

// One fixed step per frame unless a test says otherwise.
EngineConfig stepping(std::int64_t frame_ticks = kFixedStepTicks) {
    // Time comes from a virtual clock moving by the same ticks each frame, so results do not
    // depend on how fast the machine runs. At kTicksPerSecond / 60 a frame is shorter than the
    // 0.02 s step, and some frames then hold no step.
    EngineConfig config;
    config.clock = std::make_unique<VirtualClock>(frame_ticks);
    return config;
}

// Position is set before the collider and the body are added, so both begin at their final place
// and no later move has to be carried over. The object itself is reached through the returned
// body.
Rigidbody& make_box_body(Engine& e, const char* name, Vec3 at, Vec3 size = {1, 1, 1}) {
    GameObject& o = e.create_object(name);
    o.transform().set_position(at);
    o.add_component<BoxCollider>().set_size(size);
    return o.add_component<Rigidbody>();
}

void make_ground(Engine& e) {
    GameObject& g = e.create_object("Ground");
    // The grid is centred on its object, so the ground reaches 100 m each way at height 0. With no
    // Rigidbody it stays static.
    g.add_component<MeshCollider>().set_mesh(make_grid_mesh(200, 200, 4, 4));
}

TEST(PhysicsBody, LinearDragScalesVelocityOncePerStep) {
    Engine e(stepping());
    Rigidbody& rb = make_box_body(e, "box", {0, 10, 0});
    rb.set_use_gravity(false);
    rb.set_drag(5);
    rb.set_velocity({10, 0, 0});
    e.frame();
    // One step divides the speed by 1 + drag * step: 10 / 1.1 = 9.09. Multiplying by 1 - drag *
    // step would give 9.0, well outside the tolerance.
    EXPECT_NEAR(rb.velocity().x, 10.0f / (1 + 5 * 0.02f), 1e-4);
    e.run_frames(49);
    // Fifty steps in all, counting the first frame: 10 / 1.1^50 is about 0.085.
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1 / 1.1f, 50.0f), 1e-3);
}

TEST(PhysicsBody, NoDragKeepsVelocityWithoutGravity) {
    Engine e(stepping());
    Rigidbody& rb = make_box_body(e, "box", {0, 10, 0});
    rb.set_use_gravity(false);
    rb.set_velocity({3, 0, 0});
    e.run_frames(50);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5);
    // Fifty steps of 0.02 s are one second, so 3 m/s carries it 3 m.
    EXPECT_NEAR(rb.position().x, 3.0f, 1e-3);
}

TEST(PhysicsBody, FallsUnderGravityAndRestsOnMeshGround) {
    Engine e(stepping());
    make_ground(e);
    GameObject& ball = e.create_object("ball");
    ball.transform().set_position({0, 5, 0});
    ball.add_component<SphereCollider>().set_radius(0.5f);
    Rigidbody& rb = ball.add_component<Rigidbody>();
    e.run_frames(10);
    // Ten steps are 0.2 s, giving about -1.96 m/s. The ball has then dropped only some 0.2 m of
    // its 4.5 m, so no contact has slowed it yet.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 0.05f);
    e.run_frames(200);
    // At rest the centre is one radius above the ground. The fall takes about a second, and the
    // rest of the 4 s lets the ball settle.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb.velocity().length(), 0.0f, 0.05f);
}

TEST(PhysicsBody, KinematicBodyDoesNotMoveUnderGravityOrHits) {
    Engine e(stepping());
    Rigidbody& still = make_box_body(e, "still", {0, 2, 0}, {4, 1, 4});
    still.set_kinematic(true);
    Rigidbody& falling = make_box_body(e, "falling", {0, 5, 0});
    e.run_frames(150);
    // Compared exactly, not within a tolerance: neither gravity nor the landing box may change a
    // kinematic pose by even a rounding error.
    EXPECT_EQ(still.position(), (Vec3{0, 2, 0}));
    EXPECT_EQ(still.game_object().transform().position(), (Vec3{0, 2, 0}));
    // The falling box landed on it and rests on top.
    EXPECT_NEAR(falling.position().y, 3.0f, 0.05f);
}

TEST(PhysicsBody, KinematicFlagCanBeClearedAgain) {
    Engine e(stepping());
    Rigidbody& rb = make_box_body(e, "box", {0, 5, 0});
    rb.set_kinematic(true);
    e.run_frames(20);
    EXPECT_EQ(rb.position().y, 5.0f);
    rb.set_kinematic(false);
    e.run_frames(20);
    // Twenty steps are 0.4 s of free fall, about 0.8 m, so the body should be near 4.2. The bound
    // only has to show that gravity works again.
    EXPECT_LT(rb.position().y, 4.5f);
}

TEST(PhysicsBody, InterpolationOnDrawsBetweenTheLastTwoSteps) {
    Engine e(stepping(kTicksPerSecond / 60));
    Rigidbody& rb = make_box_body(e, "box", {0, 0, 0});
    rb.set_use_gravity(false);
    rb.set_interpolation(true);
    rb.set_velocity({1, 0, 0});
    for (int i = 0; i < 7; ++i) e.frame();  // 7/60 s: 5 steps, 1/60 s past the last one
    const float past = float(7.0 / 60.0 - 5 * 0.02);
    float alpha = past / 0.02f;
    // Positions after the fourth and fifth steps at 1 m/s. The time past the fifth is 1/60 s, so
    // alpha is about 0.833 and the drawn x is 0.08 + 0.02 * 0.833 = 0.0967.
    float previous = 4 * 0.02f, current = 5 * 0.02f;
    // The body reports the pose of the last step; only the transform and drawn_position lie
    // between the two steps.
    EXPECT_NEAR(rb.position().x, current, 1e-5);
    EXPECT_NEAR(rb.game_object().transform().position().x, previous + (current - previous) * alpha,
                1e-5);
    EXPECT_NEAR(rb.drawn_position().x, rb.game_object().transform().position().x, 1e-6);
}

TEST(PhysicsBody, InterpolationOffShowsTheLastStep) {
    Engine e(stepping(kTicksPerSecond / 60));
    Rigidbody& rb = make_box_body(e, "box", {0, 0, 0});
    rb.set_use_gravity(false);
    rb.set_velocity({1, 0, 0});
    for (int i = 0; i < 7; ++i) e.frame();
    // The same seven frames as in the test above, but the transform stands at 0.1, the fifth step,
    // instead of 0.0967.
    EXPECT_NEAR(rb.game_object().transform().position().x, 5 * 0.02f, 1e-5);
}

TEST(PhysicsBody, PlaceTeleportsAtOnceWithoutInterpolating) {
    Engine e(stepping(kTicksPerSecond / 60));
    Rigidbody& rb = make_box_body(e, "box", {0, 0, 0});
    rb.set_use_gravity(false);
    rb.set_interpolation(true);
    // Gives the body earlier steps at the origin, from which a careless teleport would then be
    // drawn as a slide.
    e.run_frames(3);
    Quat turned = Quat::euler(0, 90, 0);
    rb.place({10, 1, -4}, turned);
    EXPECT_EQ(rb.game_object().transform().position(), (Vec3{10, 1, -4}));
    e.run_frames(2);
    // Placing must replace both poses used for drawing. If the older one stayed at the origin,
    // these frames would show the box somewhere on the way.
    EXPECT_NEAR(distance(rb.game_object().transform().position(), {10, 1, -4}), 0, 1e-5);
    EXPECT_LT(angle_between(rb.game_object().transform().rotation(), turned), 0.01f);
}

TEST(PhysicsBody, TransformWrittenByTheGameMovesTheBody) {
    Engine e(stepping());
    Rigidbody& rb = make_box_body(e, "box", {0, 0, 0});
    rb.set_use_gravity(false);
    rb.set_velocity({1, 0, 0});
    e.frame();
    // Takes x back from 0.02 to 0 as well as raising y. The next step starts from here, so x ends
    // at 0.02 and not at 0.04.
    rb.game_object().transform().set_position({0, 7, 0});
    e.frame();
    EXPECT_NEAR(rb.position().y, 7.0f, 1e-5);
    EXPECT_NEAR(rb.position().x, 0.02f, 1e-5);  // the velocity was kept
}

TEST(PhysicsBody, KinematicMoveToCarriesItsVelocityIntoContacts) {
    Engine e(stepping());
    Rigidbody& pusher = make_box_body(e, "pusher", {0, 0.5f, 0}, {1, 1, 1});
    pusher.set_kinematic(true);
    // Both boxes are 1 m wide, so centres 1.2 m apart leave a gap of 0.2 m, which the pusher
    // closes in five steps.
    Rigidbody& box = make_box_body(e, "box", {1.2f, 0.5f, 0});
    box.set_use_gravity(false);
    for (int i = 1; i <= 25; ++i) {
        // Each call asks for 0.04 m more, to be covered in one 0.02 s step, which amounts to 2
        // m/s. It comes before the frame so that the step finds the new target.
        pusher.move_to({0.04f * float(i), 0.5f, 0}, {});
        e.frame();
    }
    EXPECT_NEAR(pusher.position().x, 1.0f, 1e-5);
    // With the pusher at 1.0, touching boxes have their centres at 1.0 and 2.0; the bound allows a
    // little overlap in the contact.
    EXPECT_GT(box.position().x, 1.9f);  // pushed ahead of the pusher
}

TEST(PhysicsBody, RaycastHitsSolidsButNotTriggers) {
    Engine e(stepping());
    GameObject& wall = e.create_object("wall");
    wall.transform().set_position({0, 0, 10});
    BoxCollider& solid = wall.add_component<BoxCollider>();
    solid.set_size({4, 4, 1});
    GameObject& volume = e.create_object("volume");
    volume.transform().set_position({0, 0, 5});
    volume.add_component<BoxCollider>().set_trigger(true);
    PhysicsWorld& world = e.system<PhysicsWorld>();
    RaycastHit hit;
    // No frame has run yet: colliders are in the world as soon as they are added. The trigger at z
    // = 5 is on the way and must be passed through.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 20}, &hit));
    EXPECT_EQ(hit.collider, &solid);
    // The wall is 1 m thick around z = 10, so its near face is at 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    // Ends short of the wall, so only the trigger lies on this ray.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 8}));
}

// Colliders of one mesh at one scale share its built tree, also after every collider that had
// it is gone while the mesh is kept (a level loaded again); another scale or another mesh of
// the same triangles builds its own, and a mesh let go takes its shape with it.
TEST(PhysicsBody, MeshCollidersShareTheBuiltShapeOfTheirMeshWhileItLives) {
    Engine e(stepping());
    PhysicsWorld& world = e.system<PhysicsWorld>();
    std::shared_ptr<const TriangleMesh> kept = make_grid_mesh(10, 10, 2, 2);
    // Sets position and scale before the mesh, so the shape is looked up with its final scale. The
    // mesh pointer is moved in, so the helper keeps no share of it.
    auto mesh_at = [&](Vec3 at, Vec3 scale, std::shared_ptr<const TriangleMesh> mesh) -> auto& {
        GameObject& o = e.create_object("mesh");
        o.transform().set_position(at);
        o.transform().set_local_scale(scale);
        auto& c = o.add_component<MeshCollider>();
        c.set_mesh(std::move(mesh));
        return c;
    };
    auto shape = [](const MeshCollider& c) {
        // Two colliders share a built shape exactly when these addresses are equal.
        return physics_detail::WorldImpl::slot(c)->shape.get();
    };
    MeshCollider& first = mesh_at({0, 0, 0}, {1, 1, 1}, kept);
    MeshCollider& same = mesh_at({0, -2, 0}, {1, 1, 1}, kept);
    MeshCollider& doubled = mesh_at({100, 0, 0}, {2, 1, 2}, kept);
    // Equal triangles in a separate mesh object: sharing goes by the object, not by its contents.
    // The test keeps no pointer to this mesh.
    MeshCollider& copy = mesh_at({0, -4, 0}, {1, 1, 1}, make_grid_mesh(10, 10, 2, 2));
    e.frame();
    // Held here, so that a shape built anew could not take the same address.
    std::shared_ptr<btCollisionShape> held = physics_detail::WorldImpl::slot(first)->shape;
    btCollisionShape* built = held.get();
    EXPECT_EQ(shape(same), built);
    EXPECT_NE(shape(doubled), built);
    EXPECT_NE(shape(copy), built);
    // The doubled one reaches 10 m from its centre, the others 5 m.
    RaycastHit hit;
    // 8 m from the centre at x = 100, which only a grid scaled to 10 m covers.
    ASSERT_TRUE(world.raycast({108, 1, 0}, {108, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, &doubled);
    // Passes the heights of all three unscaled grids, 0, -2 and -4, but 2 m beyond their edge, so
    // a doubled scale leaking into the shared shape would be hit here.
    EXPECT_FALSE(world.raycast({7, 1, 0}, {7, -5, 0}));

    for (MeshCollider* c : {&first, &same, &doubled}) e.destroy(c->game_object());
    e.run_frames(2);
    MeshCollider& again = mesh_at({0, 0, 0}, {1, 1, 1}, kept);
    e.frame();
    // All colliders that used the shape are gone, yet the new one finds it because the mesh is
    // still held.
    EXPECT_EQ(shape(again), built);
    ASSERT_TRUE(world.raycast({4, 1, 0}, {4, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, &again);

    e.destroy(again.game_object());
    held.reset();
    // Taken before the reset so that the test can see whether anything else still owns the mesh.
    std::weak_ptr<const TriangleMesh> gone = kept;
    kept.reset();
    // The destroyed collider goes at the end of a frame; until then it may still hold the mesh.
    e.run_frames(2);
    ASSERT_TRUE(gone.expired());
    for (const physics_detail::BuiltMesh& m : world.impl().built_meshes)
        EXPECT_FALSE(m.mesh.expired());
    EXPECT_EQ(world.impl().built_meshes.size(), 1u);  // the copy's, still in the world
}

// Everything after which a ray may meet something else moves the world's version on; rays and
// reads do not.
TEST(PhysicsBody, TheVersionMovesWithWhatARayCanMeet) {
    Engine e(stepping());
    PhysicsWorld& world = e.system<PhysicsWorld>();
    Rigidbody& body = make_box_body(e, "box", {0, 5, 0});
    GameObject& wall = e.create_object("wall");
    BoxCollider& box = wall.add_component<BoxCollider>();
    e.frame();
    // The entries run from top to bottom on one world and build on each other: the wall must leave
    // before it can join again, and the body is placed before it is disabled. Each lambda holds
    // references, so the list may not outlive the locals.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a step", [&] { e.frame(); }},
        {"a collider joins", [&] { e.create_object("more").add_component<SphereCollider>(); }},
        {"a collider leaves", [&] { box.set_enabled(false); }},
        {"it joins again", [&] { box.set_enabled(true); }},
        {"its shape changes",
         [&] {
             box.set_size({2, 2, 2});
         }},
        {"it turns trigger", [&] { box.set_trigger(true); }},
        {"a body is placed",
         [&] {
             body.place({3, 5, 0}, Quat{});
         }},
        {"a body leaves", [&] { body.set_enabled(false); }},
    };
    for (const auto& [what, change] : changes) {
        std::uint64_t before = world.version();
        change();
        // Read straight after the change, with no frame between, since a ray cast at that moment
        // would already see it.
        EXPECT_NE(world.version(), before) << what;
    }
    std::uint64_t still = world.version();
    RaycastHit hit;
    world.raycast({0, 10, 0}, {0, -10, 0}, &hit);
    Vec3 lo, hi;
    world.bounds(box, lo, hi);
    EXPECT_EQ(world.version(), still);
}

// No frame runs in this test, so each switch must reach the world at once. The ray goes straight
// down through a box at the origin, and deactivating the object has to count the same as disabling
// its collider.
TEST(PhysicsBody, DisabledColliderLeavesTheWorld) {
    Engine e(stepping());
    GameObject& wall = e.create_object("wall");
    BoxCollider& box = wall.add_component<BoxCollider>();
    PhysicsWorld& world = e.system<PhysicsWorld>();
    EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -5, 0}));
    box.set_enabled(false);
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -5, 0}));
    box.set_enabled(true);
    EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -5, 0}));
    wall.set_active(false);
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -5, 0}));
}

TEST(PhysicsBody, SameInputsGiveTheSamePosesBitForBit) {
    // Each call builds its own engine, so nothing carries over from the first run to the second.
    auto run = [] {
        Engine e(stepping(kTicksPerSecond / 60));
        make_ground(e);
        std::vector<Rigidbody*> boxes;
        for (int i = 0; i < 8; ++i) {
            // Heights 1.1 m apart with small sideways shifts and turns make the boxes land on each
            // other off centre. That brings in many contacts, where a change in solving order
            // would show.
            Rigidbody& rb = make_box_body(
                e, "box", {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i)});
            rb.game_object().transform().set_rotation(Quat::euler(float(i) * 7, float(i) * 13, 0));
            rb.set_interpolation(i % 2 == 0);
            boxes.push_back(&rb);
        }
        // Four seconds in frames of 1/60 s, which hold 200 fixed steps.
        e.run_frames(240);
        std::vector<float> out;
        for (Rigidbody* rb : boxes) {
            Vec3 p = rb->position();
            Quat q = rb->rotation();
            // Seven numbers per box. They are copied out because the bodies are gone once the
            // engine leaves this scope.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // Vectors of float compare element by element with ==, without any tolerance, so the smallest
    // drift between the runs fails.
    EXPECT_EQ(run(), run());
}

}  // namespace
