// Transforms and weak handles: hierarchy poses, re-parenting, lookup by name and path.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace engine;

namespace {

// Compares each component with a small tolerance, since rotations through quaternions leave
// rounding errors that an exact comparison would reject.
void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildWorldPoseFollowsRotatedScaledParent) {
    Engine e;
    GameObject& parent = e.create_object("parent");
    GameObject& child = e.create_object("child", &parent);
    parent.transform().set_local_position({10, 0, 0});
    parent.transform().set_local_rotation(Quat::euler(0, 90, 0));
    parent.transform().set_local_scale({2, 2, 2});
    child.transform().set_local_position({0, 0, 1});
    // +Z turned 90 degrees about Y is +X; scaled by 2.
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().forward(), {1, 0, 0});
    // Setting a world position solves for the local one by undoing the parent's pose: (10, 5, 0)
    // less (10, 0, 0) is (0, 5, 0), the turn about Y leaves that alone, and dividing by the scale
    // of 2 gives 2.5.
    child.transform().set_position({10, 5, 0});
    expect_near(child.transform().local_position(), {0, 2.5f, 0});
}

TEST(Transform, ReparentKeepsWorldPoseUnlessTold) {
    Engine e;
    GameObject& a = e.create_object("a");
    GameObject& b = e.create_object("b");
    b.transform().set_position({0, 0, 5});
    GameObject& c = e.create_object("c");
    c.transform().set_position({1, 2, 3});
    // By default the world pose is kept and the local one recomputed: (1, 2, 3) less b's (0, 0, 5)
    // is (1, 2, -2).
    c.transform().set_parent(&b.transform());
    expect_near(c.transform().position(), {1, 2, 3});
    expect_near(c.transform().local_position(), {1, 2, -2});
    // With false the local position (1, 2, -2) is kept instead. As a sits at the origin, it
    // becomes the world position too, so the object moves.
    c.transform().set_parent(&a.transform(), false);
    expect_near(c.transform().position(), {1, 2, -2});
    ASSERT_EQ(a.transform().child_count(), 1u);
    EXPECT_EQ(b.transform().child_count(), 0u);
    // Only a and b are left as roots; c left the root list when it gained a parent and must not be
    // counted twice.
    EXPECT_EQ(e.active_scene().roots().size(), 2u);
}

TEST(Transform, EulerRoundTripAndSlerp) {
    Quat q = Quat::euler(10, 20, 30);
    Vec3 back = q.euler_degrees();
    expect_near(back, {10, 20, 30});
    // This relies on a default Quat being the identity: halfway from no turn to 90 degrees is 45.
    Quat half = slerp(Quat{}, Quat::euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(angle_between(half, Quat::euler(0, 45, 0)), 0.0f, 0.05f);
    expect_near(Quat::look_rotation({1, 0, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
}

TEST(Find, ByNameSkipsInactiveByPathIncludesThem) {
    Engine e;
    GameObject& canvas = e.create_object("Canvas");
    GameObject& panel = e.create_object("mainP", &canvas);
    GameObject& button = e.create_object("Play", &panel);
    // Only the panel is switched off. Play's own flag is untouched, yet find() must skip it
    // because an ancestor is inactive, while find_path() still reaches it.
    panel.set_active(false);
    EXPECT_EQ(e.find("Play"), nullptr);
    EXPECT_EQ(e.find_path("Canvas/mainP/Play"), &button);
    EXPECT_EQ(e.find_path("Canvas/nothing"), nullptr);
    EXPECT_EQ(button.path(), "Canvas/mainP/Play");
    panel.set_active(true);
    EXPECT_EQ(e.find("Play"), &button);
    // The panel has a single child, so index 3 is out of range and throws instead of giving a null
    // result.
    EXPECT_THROW(panel.transform().child(3), MissingReference);
}

TEST(Ref, ReadsFalseAtOnceAfterDestroyAndThrowsOnUse) {
    Engine e;
    GameObject& o = e.create_object("door");
    Ref<GameObject> ref = &o;
    Ref<GameObject> empty;
    EXPECT_TRUE(ref);
    // The handle and find() must both report the object gone straight after this call, before any
    // frame has run. Code later in the same frame may therefore test a Ref, but using one without
    // the test throws.
    e.destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(e.find("door"), nullptr);
    EXPECT_THROW(ref->name(), MissingReference);
    // A Ref that never pointed at anything throws the same exception as one whose object was
    // destroyed.
    EXPECT_THROW(*empty, MissingReference);
    e.frame();
    EXPECT_FALSE(ref);
    // The root list is checked only after a frame has run; the checks before it cover just the
    // handle and the lookup by name.
    EXPECT_TRUE(e.active_scene().roots().empty());
}

TEST(Tags, FindWithTagCountsOnlyActiveInSceneOrder) {
    Engine e;
    GameObject& first = e.create_object("first");
    first.set_tag("CheckpointM1");
    GameObject& hidden = e.create_object("hidden");
    hidden.set_tag("CheckpointM1");
    hidden.set_active(false);
    // The second tagged object is a child, so the search has to go down the hierarchy and not stop
    // at the roots. The parent comes before its child in the result.
    GameObject& second = e.create_object("second", &first);
    second.set_tag("CheckpointM1");
    auto tagged = e.find_with_tag("CheckpointM1");
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0], &first);
    EXPECT_EQ(tagged[1], &second);
}

}  // namespace
