// The bus on Bullet's raycast vehicle: resting, drag holding and releasing it, engine on and off,
// top speed, torque, the real-bus anchors (pull-away, firm stop, turn by speed), the reverse
// gear, steering lock, kinematic spells and determinism; the drawn wheels following the raycast
// wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/brake_lamps.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/road_sound.h"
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

// The handling a real 12 m city bus has: 0-50 km/h in 12-20 s, a firm stop from 50 km/h in
// 15-25 m, and steering that turns less the faster it goes.
TEST_F(Bus, PullsAwayToFiftyInTwelveToTwentySeconds) {
    for (float torque : {200.0f, 250.0f}) {  // the city's first gear and the bus's own
        body->place({0, 0, 0}, {});
        body->set_velocity({});
        seconds(1);
        vehicle->set_engine_torque(torque);
        vehicle->start_engine();
        input->commands = {};
        input->commands.throttle = 1;
        seconds(12);
        EXPECT_LT(vehicle->speed_kmh(), 50.0f) << "torque " << torque;
        seconds(8);
        EXPECT_GE(vehicle->speed_kmh(), 50.0f) << "torque " << torque;
    }
}

TEST_F(Bus, FirmStopFromFiftyTakesFifteenToTwentyFiveMetresAndHolds) {
    GameObject& lit = engine.create_object("Lit", &body->game_object());
    body->game_object().add_component<kit::BrakeLamps>().lamps = &lit;
    accelerate_to(50);
    seconds(0.1);
    EXPECT_FALSE(lit.active_self());
    Vec3 from = body->position();
    input->commands.brake = 1;
    for (int i = 0; i < 60 * 10 && vehicle->speed_kmh() > 0.3f; ++i) engine.frame();
    float metres = distance(body->position(), from);
    EXPECT_GE(metres, 15.0f);
    EXPECT_LE(metres, 25.0f);
    // The brake held on: the bus stays put, its brake lamps lit (the held brake has swapped the
    // gear meanwhile, and no throttle drives it); they go out with the brake and light with the
    // handbrake.
    Vec3 stopped = body->position();
    seconds(5);
    EXPECT_LT(distance(body->position(), stopped), 0.05f);
    EXPECT_TRUE(lit.active_self());
    input->commands = {};
    seconds(0.1);
    EXPECT_FALSE(lit.active_self());
    input->commands.handbrake = true;
    seconds(0.1);
    EXPECT_TRUE(lit.active_self());
}

// Heading change, degrees, of a full steer held for 1.5 s at a steady `kmh`.
float turn_in_a_second_and_a_half(Engine& engine, VehicleController& vehicle, kit::HeldInput& input,
                                  float kmh) {
    Rigidbody& body = *vehicle.body();
    auto heading = [&] {
        Vec3 f = body.rotation() * Vec3{0, 0, 1};
        return std::atan2(f.x, f.z) * 57.2958f;
    };
    auto hold = [&] {
        input.commands.throttle = std::clamp((kmh - vehicle.speed_kmh()) * 0.5f + 0.3f, 0.f, 1.f);
        engine.frame();
    };
    vehicle.start_engine();
    input.commands = {};
    for (int i = 0; i < 60 * 60 && vehicle.speed_kmh() < kmh; ++i) {
        input.commands.throttle = 1;
        engine.frame();
    }
    for (int i = 0; i < 60; ++i) hold();
    float start = heading();
    input.commands.steer = 1;
    for (int i = 0; i < 90; ++i) hold();
    input.commands = {};
    return std::remainder(heading() - start, 360.0f);
}

TEST_F(Bus, FullSteerTurnsThirtyToSixtyDegreesAtFifteenAndLessAtFifty) {
    float slow = turn_in_a_second_and_a_half(engine, *vehicle, *input, 15);
    EXPECT_GE(slow, 30.0f);
    EXPECT_LE(slow, 60.0f);
    body->place({0, 0, 0}, {});
    body->set_velocity({});
    body->set_angular_velocity({});
    seconds(1);
    float fast = turn_in_a_second_and_a_half(engine, *vehicle, *input, 50);
    EXPECT_GT(fast, 3.0f);
    EXPECT_LT(fast, slow * 0.6f);
}

// Let go after a long turn at 15 km/h, the wheels are back in the middle within a fifth of a
// second and the bus runs straight on, turning less than 7 degrees more.
TEST_F(Bus, LetGoAfterATurnTheWheelsCentreAndTheBusRunsStraight) {
    turn_in_a_second_and_a_half(engine, *vehicle, *input, 15);
    input->commands.throttle = 0.3f;
    input->commands.steer = 1;
    seconds(0.5);
    ASSERT_NEAR(vehicle->steer_angle(), vehicle->tuning().steer_lock, 1.0f);
    auto heading = [&] {
        Vec3 f = body->rotation() * Vec3{0, 0, 1};
        return std::atan2(f.x, f.z) * 57.2958f;
    };
    float let_go = heading();
    input->commands.steer = 0;
    seconds(0.2);
    EXPECT_EQ(vehicle->steer_angle(), 0.0f);
    seconds(1.8);
    float settled = heading();
    EXPECT_LT(std::remainder(settled - let_go, 360.0f), 7.0f);
    seconds(1);
    EXPECT_NEAR(std::remainder(heading() - settled, 360.0f), 0.0f, 0.2f);
}

// The steering keys at 15 km/h, through the keyboard's own mapping: a tap of D turns the bus a
// little, D held for 1.5 s as much as a full steer should (30-60 degrees).
struct KeyTurn {
    const char* name;
    double held;  // seconds of D
    float least, most;
};

void PrintTo(const KeyTurn& k, std::ostream* os) {
    *os << k.name;
}

class SteeringKeysAtFifteen : public Bus, public ::testing::WithParamInterface<KeyTurn> {};

TEST_P(SteeringKeysAtFifteen, TurnTheBusByTheTimeHeld) {
    auto keys = std::make_shared<kit::MixedInput>();
    keys->add(input);
    keys->add(std::make_shared<kit::KeyboardGamepadInput>(engine.system<Input>()));
    vehicle->set_input(keys);
    turn_in_a_second_and_a_half(engine, *vehicle, *input, 15);
    auto hold = [&](double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) {
            input->commands.throttle =
                std::clamp((15 - vehicle->speed_kmh()) * 0.5f + 0.3f, 0.f, 1.f);
            engine.frame();
        }
    };
    hold(3);  // straight again
    Vec3 f = body->rotation() * Vec3{0, 0, 1};
    float start = std::atan2(f.x, f.z) * 57.2958f;
    engine.system<Input>().set_key(Key::d, true);
    hold(GetParam().held);
    engine.system<Input>().set_key(Key::d, false);
    hold(3);
    f = body->rotation() * Vec3{0, 0, 1};
    float turned = std::remainder(std::atan2(f.x, f.z) * 57.2958f - start, 360.0f);
    EXPECT_GE(turned, GetParam().least);
    EXPECT_LE(turned, GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(Keys, SteeringKeysAtFifteen,
                         ::testing::Values(KeyTurn{"Tap", 0.3, 1, 4},
                                           KeyTurn{"HeldASecondAndAHalf", 1.5, 30, 60}),
                         [](const ::testing::TestParamInfo<KeyTurn>& info) {
                             return std::string(info.param.name);
                         });

// A 12 m bus turns the corner of two 16 m streets from its lane into its lane, with the steering
// key held from where the city's guidance says "now" (its middle this far short of the crossing's
// centre, a moment's reaction later) until it heads along the other street; no corner of it
// leaves the road.
struct CrossingTurn {
    const char* name;
    bool right;
    float short_of_centre;  // metres, the bus's middle when the key goes down
};

void PrintTo(const CrossingTurn& t, std::ostream* os) {
    *os << t.name;
}

class TurnAtACrossing : public Bus, public ::testing::WithParamInterface<CrossingTurn> {};

TEST_P(TurnAtACrossing, EndsInItsLaneOfTheOtherStreet) {
    constexpr float half_street = 8, lane = 4, kmh = 12;
    const CrossingTurn& turn = GetParam();
    auto keys = std::make_shared<kit::MixedInput>();
    keys->add(input);
    keys->add(std::make_shared<kit::KeyboardGamepadInput>(engine.system<Input>()));
    vehicle->set_input(keys);
    vehicle->start_engine();
    body->place({lane, 0, -60}, {});
    auto step = [&] {
        input->commands.throttle = std::clamp((kmh - vehicle->speed_kmh()) * 0.5f + 0.3f, 0.f, 1.f);
        engine.frame();
    };
    for (int i = 0; i < 60 * 30 && body->position().z < half_street - turn.short_of_centre; ++i)
        step();
    const Key key = turn.right ? Key::d : Key::a;
    engine.system<Input>().set_key(key, true);
    for (int i = 0; i < 60 * 15 && std::abs(body->position().x) < 40; ++i) {
        Vec3 f = body->rotation() * Vec3{0, 0, 1};
        if (std::abs(f.z) < 0.035f) engine.system<Input>().set_key(key, false);
        step();
        Vec3 side = body->rotation() * Vec3{1, 0, 0};
        for (float along : {-kit::CityBusSize::length / 2, kit::CityBusSize::length / 2})
            for (float out : {-kit::CityBusSize::width / 2, kit::CityBusSize::width / 2}) {
                Vec3 c = body->position() + f * along + side * out;
                ASSERT_TRUE(std::abs(c.x) <= half_street || (c.z >= 0 && c.z <= 2 * half_street))
                    << "a corner of the bus left the road at " << c.x << ", " << c.z;
            }
    }
    ASSERT_GE(std::abs(body->position().x), 40.0f) << "it did not drive along the other street";
    float across = turn.right ? half_street - body->position().z : body->position().z - half_street;
    EXPECT_GE(across, kit::CityBusSize::width / 2) << "over the centre line";
    EXPECT_LE(across, half_street - kit::CityBusSize::width / 2) << "over the kerb";
}

INSTANTIATE_TEST_SUITE_P(Keys, TurnAtACrossing,
                         ::testing::Values(CrossingTurn{"Right", true, 8},
                                           CrossingTurn{"Left", false, 2}),
                         [](const ::testing::TestParamInfo<CrossingTurn>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Bus, SteeringLockNarrowsWithSpeed) {
    const kit::VehicleTuning& t = vehicle->tuning();
    EXPECT_FLOAT_EQ(vehicle->steer_lock_at(0), t.steer_lock);
    EXPECT_FLOAT_EQ(vehicle->steer_lock_at(5), t.steer_lock);
    EXPECT_LT(vehicle->steer_lock_at(50), vehicle->steer_lock_at(20));
    EXPECT_FLOAT_EQ(vehicle->steer_lock_at(250), t.steer_lock_fast);
    // At 50 km/h the lock's turn pulls sideways with the tuning's grip.
    float v = 50 / 3.6f, a = vehicle->steer_lock_at(50) / 57.2958f;
    EXPECT_NEAR(v * v * std::tan(a) / (t.front_axle - t.rear_axle), t.turn_grip, 0.01f);
    // The wheels follow the input at the steer rate, not at once.
    input->commands.steer = 1;
    seconds(0.2);
    EXPECT_LT(vehicle->steer_angle(), t.steer_lock * 0.6f);
    seconds(1);
    EXPECT_NEAR(vehicle->steer_angle(), t.steer_lock, 0.1f);
}

// Reverse is a gear: the brake never runs into it; a brake pressed at a standstill and held for
// a second, or set_gear, engages it; the throttle then drives backward.
TEST_F(Bus, ReverseIsAGearTheBrakeHeldAtAStandstillEngages) {
    vehicle->start_engine();
    input->commands.brake = 1;
    seconds(0.5);
    EXPECT_FALSE(vehicle->reversing());
    seconds(0.6);
    EXPECT_TRUE(vehicle->reversing());
    input->commands = {};
    input->commands.throttle = 1;
    seconds(6);
    EXPECT_LT(vehicle->forward_speed_kmh(), -8.0f);
    EXPECT_GE(vehicle->forward_speed_kmh(), -vehicle->tuning().reverse_top_speed - 1e-3f);
    // No gear change while rolling.
    EXPECT_FALSE(vehicle->set_gear(kit::Gear::drive));
    EXPECT_TRUE(vehicle->reversing());
    // Braked to a stop and let go at once: still in reverse.
    input->commands = {};
    input->commands.brake = 1;
    for (int i = 0; i < 60 * 5 && vehicle->speed_kmh() > 0.3f; ++i) engine.frame();
    input->commands = {};
    seconds(2);
    EXPECT_TRUE(vehicle->reversing());
    // A gear chosen while the brake is held is not swapped back by that brake.
    input->commands.brake = 1;
    EXPECT_TRUE(vehicle->set_gear(kit::Gear::drive));
    seconds(2);
    EXPECT_FALSE(vehicle->reversing());
    input->commands = {};
    input->commands.throttle = 1;
    seconds(3);
    EXPECT_GT(vehicle->forward_speed_kmh(), 5.0f);
}

// S held on from braking to a stop: the bus stands, and a second after it stood the gear swaps,
// once however long the brake stays down; from drive to reverse and back again.
TEST_F(Bus, BrakeHeldOnFromBrakingToAStopSwapsTheGearOnceASecondAfterTheBusStands) {
    vehicle->start_engine();
    for (bool reverse : {false, true}) {
        input->commands = {};
        input->commands.throttle = 1;
        for (int i = 0; i < 60 * 20 && vehicle->speed_kmh() < 10; ++i) engine.frame();
        ASSERT_GE(vehicle->speed_kmh(), 10.0f) << (reverse ? "reverse" : "drive");
        input->commands = {};
        input->commands.brake = 1;
        for (int i = 0; i < 60 * 5 && vehicle->speed_kmh() > 0.3f; ++i) engine.frame();
        seconds(0.6);
        EXPECT_EQ(vehicle->reversing(), reverse) << "too soon";
        seconds(1);
        EXPECT_NE(vehicle->reversing(), reverse) << "a second after the stop";
        Vec3 stood = body->position();
        seconds(4);
        EXPECT_NE(vehicle->reversing(), reverse) << "once per press";
        EXPECT_LT(distance(body->position(), stood), 0.05f);
    }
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

// The tyres' noise rises with speed and stops once the bus stands; a brake held at a standstill
// hisses as it lets go, and only then.
TEST_F(Bus, RoadNoiseRisesWithSpeedAndTheBrakeHissesWhenItLetsGo) {
    GameObject& bus = body->game_object();
    auto& road = engine.create_object("Road", &bus).add_component<AudioSource>();
    road.clip = AudioClip::tone("road", 120, 1);
    auto& hiss = engine.create_object("Hiss", &bus).add_component<AudioSource>();
    hiss.clip = AudioClip::tone("hiss", 3000, 0.5f);
    auto& sound = bus.add_component<kit::RoadSound>();
    sound.vehicle = vehicle;
    sound.road = &road;
    sound.hiss = &hiss;
    seconds(0.5);
    EXPECT_FALSE(road.is_playing());
    accelerate_to(20);
    input->commands.throttle = 0.5f;
    seconds(1);
    float at_20 = road.volume;
    EXPECT_TRUE(road.is_playing());
    EXPECT_NEAR(at_20, sound.volume_for(vehicle->speed_kmh()), 0.05f);
    accelerate_to(50);
    input->commands.throttle = 0.5f;
    seconds(1);
    EXPECT_GT(road.volume, at_20 * 1.8f);
    EXPECT_GT(road.pitch, 1.0f);
    // Braking to a stop: no hiss while it slows, the noise dies away, the hiss on the release.
    input->commands = {};
    input->commands.brake = 1;
    seconds(6);
    EXPECT_FALSE(hiss.is_playing());
    EXPECT_FALSE(road.is_playing());
    input->commands = {};
    seconds(0.05);
    EXPECT_TRUE(hiss.is_playing());
    EXPECT_FLOAT_EQ(sound.volume_for(0), 0.0f);
    EXPECT_FLOAT_EQ(sound.volume_for(200), sound.max_volume);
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
        EXPECT_FLOAT_EQ(at.x, i % 2 == 0 ? -t.half_track : t.half_track) << "wheel " << i;
        EXPECT_FLOAT_EQ(at.z, i < 2 ? t.front_axle : t.rear_axle) << "wheel " << i;
        EXPECT_NEAR(at.y, t.wheel_radius, 0.06f) << "wheel " << i;
    }
    accelerate_to(20);
    input->commands.throttle = 0.3f;
    input->commands.steer = 1;
    seconds(0.5);
    // Steering turns the front wheels to the right and leaves the rear ones straight: the axle
    // (x, whatever the wheel's roll) swings back on the right as its rolling direction turns right.
    for (int i = 0; i < 4; ++i) {
        Vec3 axle = wheels[std::size_t(i)]->transform().local_rotation() * Vec3{1, 0, 0};
        if (i < 2)
            EXPECT_LT(axle.z, -0.1f) << "wheel " << i;
        else
            EXPECT_NEAR(axle.z, 0.0f, 1e-4f) << "wheel " << i;
    }
    // Rolling forward turns each wheel forward about its axle, by its distance over its radius.
    input->commands.steer = 0;
    seconds(1);
    float turned = 0, roll = vehicle->wheel_pose(2).roll;
    Vec3 from = body->position();
    for (int frame = 0; frame < 30; ++frame) {
        engine.frame();
        float now = vehicle->wheel_pose(2).roll;
        turned += std::remainder(now - roll, 360.0f);
        roll = now;
    }
    float expected = distance(body->position(), from) / t.wheel_radius * 57.2958f;
    ASSERT_GT(expected, 90.0f);
    EXPECT_NEAR(turned, expected, expected * 0.05f);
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
