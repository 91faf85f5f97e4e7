// The bus on Bullet's raycast vehicle: resting, drag holding and releasing it, engine on and off,
// top speed, torque, brakes and reverse, steering lock, kinematic spells and determinism; the
// drawn wheels following the raycast wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/wheel_visuals.h"

using namespace engine;
using kit::VehicleController;

namespace {

// Runs a bus on flat ground through the physics and checks its speed, pose and wheels after a
// stretch of simulated time. The fixture hands the vehicle a held input whose commands stay as
// written, so a test sets the pedals and steering once and then runs frames. A test that first
// brings the bus up to speed must set its controls afterwards, because the helper for that clears
// them. Time is counted in frames at 60 a second. The last test stands apart from the fixture: it
// runs one scripted drive in two separate engines and compares the end states.
class Bus : public ::testing::Test {
protected:
    Bus() {
        GameObject& ground = engine.create_object("Ground");
        ground.add_component<MeshCollider>().set_mesh(make_grid_mesh(6000, 6000, 6, 6));
        GameObject& bus = kit::build_city_bus(engine, "Bus");
        vehicle = bus.get_component<VehicleController>();
        body = bus.get_component<Rigidbody>();
        input = std::make_shared<kit::HeldInput>();
        vehicle->set_input(input);
        // Lets the bus settle on its wheels, so that each test starts from rest.
        seconds(1);
    }

    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 0.1 s is 6 frames.
    void seconds(double s) { engine.run_frames(int(s * 60 + 0.5)); }
    // Full throttle until the bus reaches `kmh`, then all pedals released.
    void accelerate_to(float kmh) {
        vehicle->start_engine();
        input->commands = {};
        input->commands.throttle = 1;
        // Gives up after 3600 frames, a minute of simulated time, without failing, so a bus that
        // never reaches the speed shows up only in the caller's own checks. The engine is left
        // running.
        for (int i = 0; i < 60 * 60 && vehicle->speed_kmh() < kmh; ++i) engine.frame();
        input->commands = {};
    }

    Engine engine;
    VehicleController* vehicle = nullptr;
    Rigidbody* body = nullptr;
    std::shared_ptr<kit::HeldInput> input;
};

TEST_F(Bus, RestsOnItsFourWheelsAtGroundLevel) {
    seconds(2);
    ASSERT_EQ(vehicle->wheel_count(), 4);
    for (int w = 0; w < 4; ++w) EXPECT_TRUE(vehicle->wheel_grounded(w)) << "wheel " << w;
    EXPECT_NEAR(body->position().y, 0.0f, 0.05f);
    EXPECT_LT(vehicle->speed_kmh(), 0.1f);
    EXPECT_FALSE(vehicle->engine_running());
}

// The pedals are released by the time the drag is set, so it is the drag and not the brake that
// stops the bus.
TEST_F(Bus, Drag5StopsABusAt50KmhWithinAbout2Seconds) {
    accelerate_to(50);
    body->set_drag(5);
    seconds(1);
    EXPECT_LT(vehicle->speed_kmh(), 5.0f);
    seconds(1);
    EXPECT_LT(vehicle->speed_kmh(), 0.5f);
}

TEST_F(Bus, Drag001BarelySlowsIt) {
    accelerate_to(50);
    body->set_drag(0.01f);
    seconds(2);
    EXPECT_GT(vehicle->speed_kmh(), 45.0f);
}

// The throttle is held down from start to end, even after the engine is killed. Only the engine's
// state changes, so the loss of speed at the end shows that the pedal no longer drives the bus.
TEST_F(Bus, EngineOffGivesNoDrive) {
    input->commands.throttle = 1;
    seconds(5);
    EXPECT_LT(vehicle->speed_kmh(), 0.2f);
    EXPECT_NEAR(body->position().z, 0.0f, 0.05f);
    vehicle->start_engine();
    seconds(3);
    EXPECT_GT(vehicle->speed_kmh(), 10.0f);
    vehicle->kill_engine();
    float before = vehicle->speed_kmh();
    seconds(3);
    EXPECT_LT(vehicle->speed_kmh(), before);  // coasting: no drive any more
}

TEST_F(Bus, KillOrStartFlipsTheEngine) {
    vehicle->kill_or_start_engine();
    EXPECT_TRUE(vehicle->engine_running());
    vehicle->kill_or_start_engine();
    EXPECT_FALSE(vehicle->engine_running());
}

TEST_F(Bus, TopSpeedHoldsOnALongStraight) {
    vehicle->set_top_speed(60);
    vehicle->start_engine();
    input->commands.throttle = 1;
    float fastest = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        engine.frame();
        fastest = std::max(fastest, vehicle->speed_kmh());
    }
    EXPECT_LE(fastest, 60.0f + 1e-3f);
    // Guards the check above, which a bus too weak to come near its limit would also pass.
    EXPECT_GT(vehicle->speed_kmh(), 57.0f);
    EXPECT_NEAR(body->position().x, 0.0f, 0.1f);  // straight on
}

TEST_F(Bus, MoreTorqueAcceleratesHarder) {
    // Both runs use the same bus, so each begins by putting it back at the origin with no
    // velocity; otherwise the second would inherit the speed of the first. The torques differ by a
    // factor of about 6.7, and the test asks for only three times the speed.
    auto speed_after_5s = [&](float torque) {
        body->place({0, 0, 0}, {});
        body->set_velocity({});
        vehicle->set_engine_torque(torque);
        vehicle->start_engine();
        input->commands = {};
        input->commands.throttle = 1;
        seconds(5);
        input->commands = {};
        return vehicle->speed_kmh();
    };
    float strong = speed_after_5s(1000);
    float weak = speed_after_5s(150);
    EXPECT_GT(strong, 3 * weak);
    EXPECT_GT(weak, 5.0f);
}

TEST_F(Bus, BrakesStopItAndHoldingTheBrakeThenReverses) {
    accelerate_to(60);
    input->commands.brake = 1;
    // Keeps the lowest speed seen, starting above anything the bus can reach. The brake stays down
    // and turns into reverse after the stop, so the speed at the end of the four seconds could
    // already be rising again.
    float slowest = 1000;
    for (int i = 0; i < 60 * 4; ++i) {
        engine.frame();
        slowest = std::min(slowest, vehicle->speed_kmh());
    }
    EXPECT_LT(slowest, 1.0f);  // from 60 km/h to a stop within 4 s
    seconds(8);
    EXPECT_TRUE(vehicle->reversing());
    // Forward speed is signed and goes negative in reverse, so the reverse limit is a lower bound
    // here.
    EXPECT_LT(vehicle->forward_speed_kmh(), -15.0f);
    EXPECT_GE(vehicle->forward_speed_kmh(), -vehicle->tuning().reverse_top_speed - 1e-3f);
}

TEST_F(Bus, SteeringLockNarrowsWithSpeed) {
    EXPECT_FLOAT_EQ(vehicle->steer_lock_at(0), vehicle->tuning().steer_lock);
    EXPECT_LT(vehicle->steer_lock_at(50), vehicle->steer_lock_at(20));
    EXPECT_FLOAT_EQ(vehicle->steer_lock_at(150), vehicle->tuning().steer_lock_fast);
    input->commands.steer = 1;
    seconds(1);
    EXPECT_NEAR(vehicle->steer_angle(), vehicle->tuning().steer_lock, 0.1f);
    accelerate_to(80);
    // Steer and throttle are set again because accelerate_to cleared them. The throttle keeps the
    // speed up, so the angle must stay under the wider lock that applies at 60 km/h.
    input->commands.steer = 1;
    input->commands.throttle = 1;
    seconds(1);
    EXPECT_LT(vehicle->steer_angle(), vehicle->steer_lock_at(60));
    EXPECT_GT(vehicle->steer_angle(), 0.0f);
}

TEST_F(Bus, TurnsRightForPositiveSteer) {
    accelerate_to(20);
    input->commands.throttle = 0.3f;
    input->commands.steer = 1;
    seconds(2);
    EXPECT_GT(body->position().x, 1.0f);
    EXPECT_GT(body->rotation().euler_degrees().y, 10.0f);
}

TEST_F(Bus, KinematicBusStaysWhereItIsAndDrivesAgainAfterwards) {
    accelerate_to(30);
    body->set_kinematic(true);
    // A few frames pass before the position is noted, so the exact comparison covers the bus being
    // held, not the moment of the switch.
    seconds(0.1);
    Vec3 held = body->position();
    seconds(2);
    EXPECT_EQ(body->position(), held);
    body->set_kinematic(false);
    vehicle->start_engine();
    input->commands.throttle = 1;
    seconds(3);
    EXPECT_GT(vehicle->speed_kmh(), 10.0f);
    EXPECT_NEAR(body->position().y, 0.0f, 0.1f);
}

TEST_F(Bus, EngineVolumeFollowsTheEngineAndItsSettings) {
    EXPECT_FLOAT_EQ(vehicle->engine_volume(), 0.0f);
    vehicle->start_engine();
    seconds(0.1);
    EXPECT_NEAR(vehicle->engine_volume(), vehicle->idle_engine_volume(), 0.01f);
    input->commands.throttle = 1;
    seconds(0.1);
    EXPECT_NEAR(vehicle->engine_volume(), vehicle->max_engine_volume(), 0.01f);
    // The throttle is still down, so only the new settings can bring the volume to zero.
    vehicle->set_engine_volumes(0, 0);
    seconds(0.1);
    EXPECT_FLOAT_EQ(vehicle->engine_volume(), 0.0f);
    EXPECT_FLOAT_EQ(vehicle->max_engine_volume(), 0.0f);
}

TEST_F(Bus, DrawnWheelsFollowTheRaycastWheels) {
    GameObject& bus = body->game_object();
    auto& visuals = bus.add_component<kit::WheelVisuals>();
    std::vector<GameObject*> wheels;
    for (int i = 0; i < 4; ++i) {
        wheels.push_back(&engine.create_object("Wheel", &bus));
        visuals.wheels.push_back(wheels.back());
    }
    const kit::VehicleTuning& t = vehicle->tuning();
    seconds(0.5);
    // Resting, each wheel stands under its mount with its tyre on the ground.
    for (int i = 0; i < 4; ++i) {
        Vec3 at = wheels[std::size_t(i)]->transform().local_position();
        // The order is front left, front right, rear left, rear right: even indices lie on the -x
        // side, and the first two on the front axle.
        EXPECT_FLOAT_EQ(at.x, i % 2 == 0 ? -t.half_track : t.half_track) << "wheel " << i;
        EXPECT_FLOAT_EQ(at.z, i < 2 ? t.front_axle : t.rear_axle) << "wheel " << i;
        // The origin of the bus lies at ground level, so the centre of a resting wheel is one
        // radius above it.
        EXPECT_NEAR(at.y, t.wheel_radius, 0.06f) << "wheel " << i;
    }
    accelerate_to(20);
    input->commands.throttle = 0.3f;
    input->commands.steer = 1;
    seconds(0.5);
    // Steering turns the front wheels to the right and leaves the rear ones straight.
    for (int i = 0; i < 4; ++i) {
        Vec3 ahead = wheels[std::size_t(i)]->transform().local_rotation() * Vec3{0, 0, 1};
        if (i < 2)
            EXPECT_GT(ahead.x, 0.1f) << "wheel " << i;
        else
            EXPECT_NEAR(ahead.x, 0.0f, 1e-4f) << "wheel " << i;
    }
    // Rolling forward turns each wheel forward about its axle, by its distance over its radius.
    input->commands.steer = 0;
    seconds(1);
    float turned = 0, roll = vehicle->wheel_pose(2).roll;
    Vec3 from = body->position();
    for (int frame = 0; frame < 30; ++frame) {
        engine.frame();
        float now = vehicle->wheel_pose(2).roll;
        // The remainder takes the shortest way round, so a roll that wraps still adds up: from 350
        // to 10 degrees the difference is -340, which becomes 20. This holds while a wheel turns
        // less than half a turn in a frame.
        turned += std::remainder(now - roll, 360.0f);
        roll = now;
    }
    // Distance over radius is the turn in radians, and the factor makes it degrees: 1 m on a 0.5 m
    // wheel would be 2 radians, about 114.6 degrees. The straight-line distance serves because the
    // steering has been at zero for a second.
    float expected = distance(body->position(), from) / t.wheel_radius * 57.2958f;
    ASSERT_GT(expected, 90.0f);
    EXPECT_NEAR(turned, expected, expected * 0.05f);
    // Checks the drawn wheel and not just the pose reported by the vehicle. A rear wheel does not
    // steer, so its rotation must be the roll about x alone.
    Vec3 top = wheels[2]->transform().local_rotation() * Vec3{0, 1, 0};
    Vec3 rolled = Quat::axis_angle({1, 0, 0}, roll) * Vec3{0, 1, 0};
    EXPECT_NEAR(distance(top, rolled), 0.0f, 1e-3f);
}

// 30 s of a scripted drive: throttle, a left and a right bend, a brake, a torque change.
std::vector<float> scripted_drive() {
    Engine e;
    GameObject& ground = e.create_object("Ground");
    ground.add_component<MeshCollider>().set_mesh(make_grid_mesh(4000, 4000, 4, 4));
    GameObject& obstacle = e.create_object("Obstacle");
    obstacle.transform().set_position({-30, 1, 120});
    obstacle.add_component<BoxCollider>().set_size({4, 2, 4});
    GameObject& bus = kit::build_city_bus(e, "Bus");
    auto* v = bus.get_component<VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    v->set_input(input);
    v->start_engine();
    for (int frame = 0; frame < 30 * 60; ++frame) {
        // Time comes from the frame number instead of a running sum, so each run switches its
        // controls on exactly the same frames.
        double t = frame / 60.0;
        kit::DriverCommands& c = input->commands;
        c.throttle = t < 20 ? 1.0f : 0.0f;
        c.brake = t >= 24 ? 0.6f : 0.0f;
        // Left at 0.7 between 6 and 9 s, full right between 12 and 14 s, straight otherwise. The
        // bus coasts from 20 to 24 s, between throttle and brake.
        c.steer = t > 6 && t < 9 ? -0.7f : (t > 12 && t < 14 ? 1.0f : 0.0f);
        if (frame == 600) v->set_engine_torque(1000);
        e.frame();
    }
    Rigidbody* rb = bus.get_component<Rigidbody>();
    Vec3 p = rb->position();
    Quat q = rb->rotation();
    Vec3 d = bus.transform().position();
    // Holds both the body's pose and the position of the drawn object, so a difference in either
    // shows. The caller reads entries 0 and 2 as x and z.
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, d.x, d.y, d.z, v->speed_kmh()};
}

TEST(BusDeterminism, SameInputsTwiceGiveTheSamePoseAfter30Seconds) {
    std::vector<float> first = scripted_drive();
    std::vector<float> second = scripted_drive();
    // Compares the floats exactly, with no tolerance, so even a tiny drift between the runs fails.
    EXPECT_EQ(first, second);
    EXPECT_GT(std::abs(first[0]) + std::abs(first[2]), 100.0f);  // it did go somewhere
}

}  // namespace
