// The vehicle kit's manager (active player vehicle, control type and its listeners), the driver
// input mappings, and the chase camera rig.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

using namespace engine;
using kit::ControlType;
using kit::VehicleController;
using kit::VehicleKit;

namespace {

// Drives the vehicle manager, the driver inputs and the chase camera directly and checks what they
// report. The manager is reached through a static instance that outlives a single test, so the
// fixture resets the statics on both sides of each test; otherwise a vehicle or control type
// chosen in one would still be there in the next. The camera tests extend that fixture with a
// ground, a bus and a rig, then run frames before measuring. The input tests need no manager and
// build an Engine of their own only where they read real key or axis state.
class Kit : public ::testing::Test {
protected:
    Kit() { reset_statics(); }
    // The body of the destructor runs before the members are destroyed, so the statics are reset
    // while the engine still exists.
    ~Kit() override { reset_statics(); }
    Engine engine;
};

TEST_F(Kit, ActivePlayerVehicleIsTheOneEnabledOnAnActiveObject) {
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), nullptr);
    GameObject& a = kit::build_city_bus(engine, "BusA");
    GameObject& b = kit::build_city_bus(engine, "BusB");
    b.set_active(false);
    auto* va = a.get_component<VehicleController>();
    auto* vb = b.get_component<VehicleController>();
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), va);
    // The first bus goes off before the second comes on, so the two are not active together and
    // the result cannot depend on which was enabled last.
    a.set_active(false);
    b.set_active(true);
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), vb);
    b.set_active(false);
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), nullptr);
}

// Both buses stay enabled here, so the choice rests on order alone until one is set by hand.
// Disabling the chosen one makes the manager fall back to the other instead of returning null.
TEST_F(Kit, AChosenVehicleWinsWhileItIsEnabled) {
    GameObject& a = kit::build_city_bus(engine, "BusA");
    GameObject& b = kit::build_city_bus(engine, "BusB");
    auto* va = a.get_component<VehicleController>();
    auto* vb = b.get_component<VehicleController>();
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), vb);  // the one enabled last
    VehicleKit::instance().set_active_vehicle(va);
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), va);
    va->set_enabled(false);
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), vb);
}

TEST_F(Kit, NonPlayerVehiclesAreNeverActive) {
    GameObject& a = kit::build_city_bus(engine, "Npc");
    // The player flag is cleared while the object is inactive, so the vehicle is already a
    // non-player one at the moment it becomes active again.
    a.set_active(false);
    a.get_component<VehicleController>()->set_player(false);
    a.set_active(true);
    EXPECT_EQ(VehicleKit::instance().active_vehicle(), nullptr);
}

TEST_F(Kit, ControlTypeChangesNotifyLiveListenersOnce) {
    GameObject& owner = engine.create_object("controls");
    GameObject& gone = engine.create_object("gone");
    std::vector<ControlType> heard, heard_by_gone;
    VehicleKit::instance().on_control_type_changed(owner,
                                                   [&](ControlType t) { heard.push_back(t); });
    VehicleKit::instance().on_control_type_changed(
        gone, [&](ControlType t) { heard_by_gone.push_back(t); });
    // No frame runs between this and the changes below, so the listener must fall silent as soon
    // as its owner is destroyed.
    engine.destroy(gone);
    EXPECT_EQ(VehicleKit::instance().control_type(), ControlType::touch_buttons);
    VehicleKit::instance().set_control_type(ControlType::steering_wheel);
    // Setting the value already in force must not notify: three calls leave two entries in the
    // list.
    VehicleKit::instance().set_control_type(ControlType::steering_wheel);
    VehicleKit::instance().set_control_type(ControlType::touch_buttons);
    EXPECT_EQ(heard,
              (std::vector<ControlType>{ControlType::steering_wheel, ControlType::touch_buttons}));
    EXPECT_TRUE(heard_by_gone.empty());
}

TEST_F(Kit, RestartPutsTheManagerBackToItsStart) {
    VehicleKit::instance().set_control_type(ControlType::steering_wheel);
    reset_statics();
    EXPECT_EQ(VehicleKit::instance().control_type(), ControlType::touch_buttons);
    EXPECT_EQ(kit::control_type_name(ControlType::steering_wheel), "wheel");
}

// What lies beyond the zone is stretched back to the full range: (0.575 - 0.15) / (1 - 0.15) =
// 0.5, and full deflection stays at 1. A value exactly on the edge still counts as zero, and the
// sign is kept.
TEST(DriverInput, DeadZoneZeroesSmallValuesAndRescalesTheRest) {
    EXPECT_EQ(kit::apply_dead_zone(0.1f, 0.15f), 0.0f);
    EXPECT_EQ(kit::apply_dead_zone(-0.15f, 0.15f), 0.0f);
    EXPECT_NEAR(kit::apply_dead_zone(0.575f, 0.15f), 0.5f, 1e-6);
    EXPECT_NEAR(kit::apply_dead_zone(-1.0f, 0.15f), -1.0f, 1e-6);
}

TEST(DriverInput, KeyboardAndGamepadMapToTheCommands) {
    Engine e;
    Input& in = e.system<Input>();
    kit::KeyboardGamepadInput mapping(in);
    EXPECT_EQ(mapping.read(), kit::DriverCommands{});
    in.set_key(Key::w, true);
    in.set_key(Key::a, true);
    in.set_key(Key::space, true);
    kit::DriverCommands c = mapping.read();
    EXPECT_EQ(c.throttle, 1.0f);
    EXPECT_LT(c.steer, 0.0f);
    EXPECT_TRUE(c.handbrake);
    in.release_all();
    // A pad's axes count only while it is connected, and only past the dead zone.
    in.set_axis(GamepadAxis::left_x, 0.1f);
    in.set_axis(GamepadAxis::left_trigger, 1.0f);
    EXPECT_EQ(mapping.read(), kit::DriverCommands{});
    in.set_gamepad_connected(true);
    c = mapping.read();
    EXPECT_EQ(c.steer, 0.0f);
    EXPECT_EQ(c.brake, 1.0f);
    // The stick and a steering key: whichever turns further, the key once held long enough.
    in.set_axis(GamepadAxis::left_x, 0.575f);
    in.set_key(Key::left, true);
    EXPECT_NEAR(mapping.read().steer, 0.5f, 1e-5f);
    for (int i = 0; i < 60; ++i) c = mapping.read();
    EXPECT_EQ(c.steer, -1.0f);
}

// A steering key's steer by the time it has been held: from the middle to full in 0.8 s; let go
// or the other key pressed, it starts again from the middle.
struct KeyPhase {
    std::vector<Key> keys;  // held during the phase
    double seconds;
};
struct KeySteer {
    const char* name;
    std::vector<KeyPhase> phases;
    float steer;  // after the last phase
};

void PrintTo(const KeySteer& k, std::ostream* os) {
    *os << k.name;
}

class SteeringKeys : public ::testing::TestWithParam<KeySteer> {};

TEST_P(SteeringKeys, GrowWithTheTimeHeld) {
    Engine e;
    Input& in = e.system<Input>();
    kit::KeyboardGamepadInput mapping(in);
    const double step = ticks_to_seconds(kFixedStepTicks);
    float steer = 0;
    for (const KeyPhase& phase : GetParam().phases) {
        in.release_all();
        for (Key k : phase.keys) in.set_key(k, true);
        for (int i = 0; i < int(phase.seconds / step + 0.5); ++i) steer = mapping.read().steer;
    }
    EXPECT_NEAR(steer, GetParam().steer, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, SteeringKeys,
    ::testing::Values(KeySteer{"Tap", {{{Key::d}, 0.2}}, 0.25f},
                      KeySteer{"HalfItsTime", {{{Key::d}, 0.4}}, 0.5f},
                      KeySteer{"FullAfterItsTime", {{{Key::d}, 0.8}}, 1.0f},
                      KeySteer{"HeldOnStaysFull", {{{Key::d}, 3}}, 1.0f},
                      KeySteer{"Left", {{{Key::a}, 0.4}}, -0.5f},
                      KeySteer{"Arrows", {{{Key::right}, 0.2}}, 0.25f},
                      KeySteer{"LetGo", {{{Key::d}, 0.6}, {{}, 0.02}}, 0.0f},
                      KeySteer{"TapAgainStartsFromTheMiddle",
                               {{{Key::d}, 0.6}, {{}, 0.02}, {{Key::d}, 0.2}},
                               0.25f},
                      KeySteer{"OtherWay", {{{Key::d}, 0.8}, {{Key::a}, 0.2}}, -0.25f},
                      KeySteer{"BothKeys", {{{Key::d}, 0.4}, {{Key::d, Key::a}, 0.1}}, 0.0f}),
    [](const ::testing::TestParamInfo<KeySteer>& info) { return std::string(info.param.name); });

TEST(DriverInput, KeyPressedHoldsUntilTheEndOfTheFirstFrame) {
    Engine e;
    Input& in = e.system<Input>();
    in.set_key(Key::e, true);
    EXPECT_TRUE(in.key_pressed(Key::e));
    e.frame();
    EXPECT_FALSE(in.key_pressed(Key::e));
    EXPECT_TRUE(in.key(Key::e));
}

// Throttle and brake come through from whichever source gives them. For steering the larger
// deflection wins with its sign: 0.2 and -0.6 give -0.6, not their sum of -0.4.
TEST(DriverInput, MixedInputMergesItsSources) {
    auto a = std::make_shared<kit::HeldInput>();
    auto b = std::make_shared<kit::HeldInput>();
    a->commands.throttle = 0.4f;
    a->commands.steer = 0.2f;
    b->commands.brake = 0.5f;
    b->commands.steer = -0.6f;
    kit::MixedInput mixed;
    mixed.add(a);
    mixed.add(b);
    kit::DriverCommands c = mixed.read();
    EXPECT_EQ(c.throttle, 0.4f);
    EXPECT_EQ(c.brake, 0.5f);
    EXPECT_EQ(c.steer, -0.6f);
}

// The base fixture resets the statics before this constructor builds the bus. The rig is built
// after the bus and is never told what to follow, so it has to find its target itself.
class Chase : public Kit {
protected:
    Chase() {
        GameObject& ground = engine.create_object("Ground");
        ground.add_component<MeshCollider>().set_mesh(make_grid_mesh(2000, 2000, 2, 2));
        bus = &kit::build_city_bus(engine, "Bus");
        rig = &kit::build_chase_rig(engine);
        chase = rig->get_component<kit::ChaseCamera>();
    }
    GameObject* bus = nullptr;
    GameObject* rig = nullptr;
    kit::ChaseCamera* chase = nullptr;
};

TEST_F(Chase, TheDrivingCameraIsChildZeroOfChildZero) {
    ASSERT_NE(chase->camera_object(), nullptr);
    EXPECT_EQ(chase->camera_object(), &rig->transform().child(0).child(0).game_object());
    EXPECT_EQ(chase->target(), bus);
}

// Height and distance are not set here, so 7 m and 18 m are the rig's defaults. Two frames must be
// enough to get there, unlike a later change, which is eased. The bus faces +z, so behind it means
// a smaller z.
TEST_F(Chase, FollowsBehindAndAboveTheBus) {
    engine.run_frames(2);
    Vec3 eye = chase->camera_object()->transform().position();
    Vec3 at = bus->transform().position();
    EXPECT_NEAR(eye.y - at.y, 7.0f, 0.05f);
    EXPECT_NEAR(at.z - eye.z, 18.0f, 0.05f);
    // It looks toward the bus.
    Vec3 look = chase->camera_object()->transform().forward();
    EXPECT_GT(look.z, 0.8f);
    EXPECT_LT(look.y, 0.0f);
}

// The getters give the new settings at once while the camera lags: one frame after asking for 3 m
// it must still be above 6 m, and five seconds later it has arrived.
TEST_F(Chase, EasesIntoNewDistanceAndHeight) {
    engine.run_frames(2);
    chase->set_distance(20);
    chase->set_height(3);
    EXPECT_EQ(chase->distance(), 20.0f);
    EXPECT_EQ(chase->height(), 3.0f);
    engine.frame();
    Vec3 eye = chase->camera_object()->transform().position();
    EXPECT_GT(eye.y, 6.0f);  // still easing
    engine.run_frames(300);
    eye = chase->camera_object()->transform().position();
    EXPECT_NEAR(eye.y - bus->transform().position().y, 3.0f, 0.05f);
    EXPECT_NEAR(bus->transform().position().z - eye.z, 20.0f, 0.05f);
}

TEST_F(Chase, TurnsWithTheBus) {
    engine.run_frames(2);
    bus->get_component<Rigidbody>()->place({0, 0, 0}, Quat::euler(0, 90, 0));
    engine.run_frames(300);
    Vec3 eye = chase->camera_object()->transform().position();
    EXPECT_NEAR(eye.x, -18.0f, 0.2f);  // behind a bus that faces +x
    EXPECT_NEAR(eye.z, 0.0f, 0.2f);
}

// Scenery between the bus and the camera: a wall behind it brings the camera in front of the
// wall at once, a roof over the bus brings it under the roof; with the way clear again it eases
// back out. target_hidden() sees what stands in the way of a camera that did not move.
TEST_F(Chase, StaysInFrontOfWallsAndUnderRoofsThatWouldHideTheBus) {
    engine.run_frames(2);
    EXPECT_FALSE(chase->target_hidden());
    GameObject& wall = engine.create_object("Wall");
    wall.transform().set_position({0, 5, -10});
    auto& box = wall.add_component<BoxCollider>();
    box.set_size({30, 10, 1});
    engine.run_frames(2);
    Vec3 eye = chase->camera_object()->transform().position();
    EXPECT_GT(eye.z, -9.5f) << "in front of the wall at z -10";
    EXPECT_FALSE(chase->target_hidden());
    EXPECT_LT(chase->reach(), 0.6f);
    // A wall moved between a camera held still and the bus hides it; the rig, moving again,
    // comes in front of it.
    chase->set_enabled(false);
    wall.transform().set_position({0, 5, -5});
    engine.run_frames(2);
    EXPECT_TRUE(chase->target_hidden());
    chase->set_enabled(true);
    engine.run_frames(2);
    EXPECT_FALSE(chase->target_hidden());
    EXPECT_GT(chase->camera_object()->transform().position().z, -4.5f);
    chase->set_enabled(true);
    engine.destroy(wall);
    engine.run_frames(600);
    EXPECT_NEAR(chase->reach(), 1.0f, 0.01f);
    EXPECT_NEAR(bus->transform().position().z - chase->camera_object()->transform().position().z,
                18.0f, 0.2f);
    // A roof over the road, 5 m up: the camera stays under it.
    GameObject& roof = engine.create_object("Roof");
    roof.transform().set_position({0, 5.5f, 0});
    roof.add_component<BoxCollider>().set_size({20, 1, 60});
    engine.run_frames(2);
    EXPECT_LT(chase->camera_object()->transform().position().y, 5.0f);
    EXPECT_FALSE(chase->target_hidden());
    // Scenery that comes into the way after the rig's own look, before the next frame, and
    // leaves again.
    GameObject& pillar = engine.create_object("Pillar");
    pillar.transform().set_position(
        (chase->camera_object()->transform().position() + bus->transform().position()) * 0.5f);
    auto& solid = pillar.add_component<BoxCollider>();
    solid.set_size({3, 10, 3});
    EXPECT_TRUE(chase->target_hidden());
    solid.set_enabled(false);
    EXPECT_FALSE(chase->target_hidden());
}

// A low roof just over the bus (the toll plaza's) in the chase and the high view: the camera
// stands under it well behind the bus, where it sees the bus and the road, not squeezed onto
// the bus's roof.
TEST_F(Chase, UnderALowRoofTheCameraStaysBehindTheBus) {
    using View = kit::ChaseCamera::View;
    GameObject& roof = engine.create_object("Roof");
    roof.transform().set_position({0, 4.75f, 0});
    roof.add_component<BoxCollider>().set_size({20, 0.5f, 60});
    for (View view : {View::chase, View::high}) {
        SCOPED_TRACE(view == View::chase ? "chase" : "high");
        chase->set_view(view);
        engine.run_frames(3);
        const Vec3 eye = chase->camera_object()->transform().position();
        EXPECT_LT(eye.y, 4.5f) << "above the roof";
        EXPECT_GT(bus->transform().position().z - eye.z, 10.0f) << "on the bus's roof";
        EXPECT_FALSE(chase->target_hidden());
    }
}

// The three views: the high view stands further back and well above the chase view; the
// cockpit view takes the bus's whole pose (a bus on a slope tilts it too) with the eye at the
// driver's seat, shows the cockpit parts only there, and never counts the bus as hidden; going
// back to the chase view jumps straight to its follow pose.
TEST_F(Chase, CyclesCockpitChaseAndHighViews) {
    using View = kit::ChaseCamera::View;
    EXPECT_EQ(kit::ChaseCamera::next(View::cockpit), View::chase);
    EXPECT_EQ(kit::ChaseCamera::next(View::chase), View::high);
    EXPECT_EQ(kit::ChaseCamera::next(View::high), View::cockpit);
    GameObject& parts = engine.create_object("Cockpit", rig);
    chase->cockpit = &parts;
    engine.run_frames(2);
    EXPECT_FALSE(parts.active_self());
    auto eye = [&] { return chase->camera_object()->transform().position(); };
    Vec3 chase_eye = eye();

    chase->set_view(View::high);
    engine.frame();
    EXPECT_NEAR(eye().y - chase_eye.y, 7.0f * (chase->high_height - 1), 0.05f);
    EXPECT_NEAR(chase_eye.z - eye().z, 18.0f * (chase->high_distance - 1), 0.05f);
    EXPECT_EQ(chase->distance(), 18.0f) << "the settings stay the chase view's";

    bus->get_component<Rigidbody>()->place({3, 0, 4}, Quat::euler(-10, 90, 0));
    chase->set_view(View::cockpit);
    engine.frame();
    const Transform& body = bus->transform();
    Vec3 seat = body.position() + body.rotation() * chase->cockpit_eye;
    EXPECT_NEAR(distance(eye(), seat), 0.0f, 0.05f);
    Vec3 look = chase->camera_object()->transform().forward();
    Vec3 ahead = body.forward();
    EXPECT_GT(dot(look, ahead), 0.98f) << "looks the way the bus faces";
    EXPECT_GT(look.y, ahead.y - 0.2f);
    EXPECT_LT(look.y, ahead.y) << "a little down, over the dashboard";
    EXPECT_TRUE(parts.active_self());
    // A wall right behind the seat hides nothing from the driver.
    GameObject& wall = engine.create_object("Wall");
    wall.transform().set_position(body.position() - body.forward() * 2);
    wall.add_component<BoxCollider>().set_size({30, 30, 1});
    engine.run_frames(2);
    EXPECT_FALSE(chase->target_hidden());
    engine.destroy(wall);

    chase->set_view(View::chase);
    engine.frame();
    EXPECT_FALSE(parts.active_self());
    Vec3 behind = body.position() - Vec3{body.forward().x, 0, body.forward().z} * 18.0f;
    EXPECT_NEAR(eye().x, behind.x, 0.5f);
    EXPECT_NEAR(eye().z, behind.z, 0.5f);
}

// With keeping clear off the camera stays at its follow pose behind a wall, and the count sees
// the bus hidden: what the clearing saves is measured against that.
TEST_F(Chase, WithoutKeepingClearTheWallHidesTheBus) {
    chase->keep_clear = false;
    GameObject& wall = engine.create_object("Wall");
    wall.transform().set_position({0, 5, -10});
    wall.add_component<BoxCollider>().set_size({30, 10, 1});
    engine.run_frames(3);
    EXPECT_NEAR(bus->transform().position().z - chase->camera_object()->transform().position().z,
                18.0f, 0.05f);
    EXPECT_TRUE(chase->target_hidden());
    chase->keep_clear = true;
    engine.run_frames(2);
    EXPECT_FALSE(chase->target_hidden());
}

}  // namespace
