// The AI traffic: cars follow their lanes while the system is active, freeze while it is not,
// keep their distance, wait for the bus in front of them, and are solid for the bus.
#include <gtest/gtest.h>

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

TEST_F(Traffic, ACarWaitsForTheBusStandingInFrontOfIt) {
    GameObject& bus = kit::build_city_bus(engine, "Bus");
    bus.get_component<Rigidbody>()->place({100, 0, 0}, Quat::euler(0, 90, 0));
    GameObject& car = traffic->add_car(lane, 0);
    engine.run_frames(60 * 20);
    EXPECT_LT(at(car).x, 100.0f - 6.0f - 2.0f);
    EXPECT_GT(at(car).x, 80.0f);
    EXPECT_LT(traffic->cars[0].speed, 0.1f);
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
