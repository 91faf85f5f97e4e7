// The AI traffic: cars follow their lanes while the system is active, freeze while it is not,
// keep their distance, wait for the bus in front of them, and are solid for the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/traffic/traffic_system.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"

using namespace engine;
using kit::TrafficSystem;

namespace {

class HitRecorder : public Behaviour {
public:
    explicit HitRecorder(std::vector<std::string>& out) : out_(out) {}
    void collision_enter(const Contact& c) override { out_.push_back(std::string(c.tag)); }

private:
    std::vector<std::string>& out_;
};

class Traffic : public ::testing::Test {
protected:
    Traffic() {
        reset_statics();
        GameObject& ground = engine.create_object("Ground");
        ground.add_component<MeshCollider>().set_mesh(make_grid_mesh(1000, 1000, 2, 2));
        root = &engine.create_object("Traffic");
        traffic = &root->add_component<TrafficSystem>();
        // A 100 m × 40 m loop, driven anticlockwise seen from above.
        lane = traffic->add_lane({{50, 0, 0}, {150, 0, 0}, {150, 0, 40}, {50, 0, 40}}, 36);
    }
    ~Traffic() override { reset_statics(); }

    Vec3 at(GameObject& car) { return car.get_component<Rigidbody>()->position(); }

    Engine engine;
    GameObject* root = nullptr;
    TrafficSystem* traffic = nullptr;
    int lane = 0;
};

TEST_F(Traffic, CarsDriveAlongTheirLaneAtItsSpeed) {
    GameObject& car = traffic->add_car(lane, 10);
    EXPECT_NEAR(at(car).x, 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(traffic->lane_length(lane), 280.0f);
    engine.run_frames(60 * 10);  // 10 m/s after a few seconds of pulling away
    EXPECT_GT(at(car).x, 140.0f);
    EXPECT_NEAR(at(car).z, 0.0f, 0.01f);
    engine.run_frames(60 * 2);
    EXPECT_NEAR(at(car).x, 150.0f, 0.01f);  // round the corner, now heading +z
    EXPECT_NEAR(at(car).z, 10.1f, 0.05f);
    Vec3 heading = car.get_component<Rigidbody>()->rotation() * Vec3{0, 0, 1};
    EXPECT_GT(heading.z, 0.9f);
}

TEST_F(Traffic, InactiveTrafficFreezesItsCars) {
    GameObject& car = traffic->add_car(lane, 10);
    engine.run_frames(120);
    traffic->set_enabled(false);
    Vec3 frozen = at(car);
    engine.run_frames(300);
    EXPECT_EQ(at(car), frozen);
    traffic->set_enabled(true);
    engine.run_frames(60);
    EXPECT_GT(at(car).x, frozen.x + 1);  // on from where it stood
    root->set_active(false);
    EXPECT_FALSE(car.active_in_hierarchy());
    EXPECT_TRUE(engine.find_with_tag("Traffic").empty());
}

TEST_F(Traffic, CarsKeepTheirDistanceOnALane) {
    GameObject& front = traffic->add_car(lane, 30);
    GameObject& back = traffic->add_car(lane, 20);
    traffic->lanes[lane].speed_kmh = 72;
    traffic->cars[0].speed = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        engine.frame();
        float gap = distance(at(front), at(back));
        ASSERT_GT(gap, kit::CityBusSize::width) << "frame " << i;
    }
}

// A body's box seen from above: its centre, heading and half sizes.
struct Footprint {
    Vec3 centre, forward;
    float half_length, half_width;
};

Footprint footprint(const Rigidbody& body, float length, float width) {
    Vec3 forward = body.rotation() * Vec3{0, 0, 1};
    forward.y = 0;
    Vec3 centre = body.position();
    centre.y = 0;
    return {centre, forward.normalized(), length / 2, width / 2};
}

// Whether two boxes overlap, seen from above: no axis of either separates them.
bool overlap(const Footprint& a, const Footprint& b) {
    auto side = [](Vec3 f) { return Vec3{f.z, 0, -f.x}; };
    auto reach = [&](const Footprint& f, Vec3 axis) {
        return f.half_length * std::abs(dot(f.forward, axis)) +
               f.half_width * std::abs(dot(side(f.forward), axis));
    };
    for (Vec3 axis : {a.forward, side(a.forward), b.forward, side(b.forward)})
        if (std::abs(dot(b.centre - a.centre, axis)) > reach(a, axis) + reach(b, axis))
            return false;
    return true;
}

// Metres from `p` to the fixture's lane, seen from above.
float off_the_lane(Vec3 p) {
    const Vec3 kCorners[] = {{50, 0, 0}, {150, 0, 0}, {150, 0, 40}, {50, 0, 40}};
    float best = 1e9f;
    for (int k = 0; k < 4; ++k) {
        Vec3 a = kCorners[k], b = kCorners[(k + 1) % 4];
        Vec3 ab = b - a, ap = Vec3{p.x, 0, p.z} - a;
        float t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, distance(a + ab * t, Vec3{p.x, 0, p.z}));
    }
    return best;
}

// A car that meets the bus standing in its lane waits behind it, then goes round it where the
// bus leaves room on its left, and is back on its lane past it; where the bus blocks the whole
// road it keeps waiting. It never drives through the bus, and a car on another lane drives on.
TEST_F(Traffic, ACarWaitsBehindTheStandingBusThenGoesRoundItWhereThereIsRoom) {
    struct Case {
        const char* name;
        Vec3 bus_at;
        float bus_yaw;  // 90: along the lane's first stretch
        bool goes_round;
    };
    const Case kCases[] = {
        {"in the lane", {100, 0, 0}, 90, true},
        {"a metre to the lane's left", {100, 0, 1}, 90, true},
        {"a metre to the lane's right", {100, 0, -1}, 90, true},
        {"slanting in from the right, its tail in the lane", {100, 0, -4.5f}, 60, true},
        {"across the whole road", {100, 0, 0}, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        reset_statics();
        Engine e;
        GameObject& ground = e.create_object("Ground");
        ground.add_component<MeshCollider>().set_mesh(make_grid_mesh(1000, 1000, 2, 2));
        auto& system = e.create_object("Traffic").add_component<TrafficSystem>();
        int mine = system.add_lane({{50, 0, 0}, {150, 0, 0}, {150, 0, 40}, {50, 0, 40}}, 36);
        int far = system.add_lane({{50, 0, 200}, {150, 0, 200}, {150, 0, 240}, {50, 0, 240}}, 36);
        GameObject& car = system.add_car(mine, 0);
        system.add_car(far, 0);
        GameObject& bus = kit::build_city_bus(e, "Bus");
        auto& body = *bus.get_component<Rigidbody>();
        body.place(c.bus_at, Quat::euler(0, c.bus_yaw, 0));
        float stood = 0, longest_stand = 0, furthest_x = 0;
        for (int frame = 0; frame < 60 * 25; ++frame) {
            e.frame();
            const Rigidbody& car_body = *car.get_component<Rigidbody>();
            Vec3 p = car_body.position();
            ASSERT_FALSE(
                overlap(footprint(car_body, 4.4f, 1.9f),
                        footprint(body, kit::CityBusSize::length, kit::CityBusSize::width)))
                << "frame " << frame << " at " << p.x << ", " << p.z;
            stood = system.cars[0].speed < 0.1f ? stood + 1.0f / 60 : 0;
            longest_stand = std::max(longest_stand, stood);
            if (p.z < 10) furthest_x = std::max(furthest_x, p.x);
        }
        Vec3 end = car.get_component<Rigidbody>()->position();
        EXPECT_GE(longest_stand, system.pass_after - 1);  // it waited a few seconds first
        EXPECT_GT(system.cars[1].distance, 200.0f);       // the other lane's car drove on
        if (c.goes_round) {
            EXPECT_GT(furthest_x, 140.0f);
            EXPECT_LT(off_the_lane(end), 0.05f) << end.x << ", " << end.z;
        } else {
            EXPECT_LT(end.x, 100.0f - 1.3f - 2.2f);
            EXPECT_GT(end.x, 80.0f);
            EXPECT_LT(system.cars[0].speed, 0.1f);
        }
    }
}

// Where a car stands in the way to the bus's left, the car behind the bus keeps waiting; once
// that car has gone, it goes round.
TEST_F(Traffic, ACarGoesRoundTheBusOnlyOnceTheWayPastIsFree) {
    GameObject& bus = kit::build_city_bus(engine, "Bus");
    bus.get_component<Rigidbody>()->place({100, 0, 0}, Quat::euler(0, 90, 0));
    // The other way, 3.5 m to the left of the first stretch, one long loop.
    int other =
        traffic->add_lane({{130, 0, 3.5f}, {-500, 0, 3.5f}, {-500, 0, 50}, {130, 0, 50}}, 0);
    GameObject& car = traffic->add_car(lane, 0);
    traffic->add_car(other, 15);  // x = 115, standing
    engine.run_frames(60 * 20);
    EXPECT_LT(at(car).x, 100.0f - 6.0f - 2.0f);
    EXPECT_NEAR(at(car).z, 0.0f, 0.01f);
    EXPECT_LT(traffic->cars[0].speed, 0.1f);
    traffic->lanes[other].speed_kmh = 72;
    engine.run_frames(60 * 15);
    EXPECT_GT(traffic->cars[0].distance, 100.0f + 6.0f - 50.0f);
}

// Going round the bus a car steers: its nose turns out to the left as it pulls out and back to the
// right as it pulls in, facing near the way it moves over the ground, never square to it as a car
// sliding sideways along its lane would.
TEST_F(Traffic, ACarGoingRoundTheBusFacesTheWayItMoves) {
    GameObject& bus = kit::build_city_bus(engine, "Bus");
    bus.get_component<Rigidbody>()->place({100, 0, 0}, Quat::euler(0, 90, 0));
    GameObject& car = traffic->add_car(lane, 0);
    const Rigidbody& body = *car.get_component<Rigidbody>();
    Vec3 last = body.position();
    float most_out = 0, most_in = 0, worst_slip = 0;
    for (int frame = 0; frame < 60 * 25 && last.x < 140; ++frame) {
        engine.frame();
        const Vec3 now = body.position();
        const Vec3 moved{now.x - last.x, 0, now.z - last.z};
        last = now;
        if (moved.length() < 1e-4f) continue;
        Vec3 facing = body.rotation() * Vec3{0, 0, 1};
        facing.y = 0;
        facing = facing.normalized();
        // Degrees from the lane's +x: positive to its left (+z).
        const float yaw = std::atan2(facing.z, facing.x) * 57.2958f;
        most_out = std::max(most_out, yaw);
        most_in = std::min(most_in, yaw);
        if (std::abs(moved.z) > 1e-4f) {
            const float way = std::atan2(moved.z, moved.x) * 57.2958f;
            worst_slip = std::max(worst_slip, std::abs(way - yaw));
        }
    }
    ASSERT_GT(last.x, 140.0f) << "the car never got past the bus";
    EXPECT_GT(most_out, 10.0f);
    EXPECT_LT(most_in, -10.0f);
    EXPECT_LT(worst_slip, 70.0f) << "a step sideways with the car facing along its lane";
}

TEST_F(Traffic, TheBusHitsACarAsASolidObstacle) {
    std::vector<std::string> hits;
    GameObject& bus = kit::build_city_bus(engine, "Bus");
    bus.add_component<HitRecorder>(hits);
    auto* rb = bus.get_component<Rigidbody>();
    rb->place({100, 0, -20}, {});  // facing +z, toward the lane's first stretch
    traffic->add_car(lane, 50);    // x = 100
    traffic->set_enabled(false);   // the car stands on the lane
    engine.frame();
    rb->set_velocity({0, 0, 6});
    engine.run_frames(60 * 3);
    EXPECT_EQ(hits, (std::vector<std::string>{"Traffic"}));
    EXPECT_LT(rb->position().z, -7.0f);  // stopped at the car, not through it
}

}  // namespace
