// The autopilot's driver: a route measured along its length and projected onto, the pad feed
// that the game reads back as exactly the commanded wishes, and a real bus on the raycast vehicle
// that follows an L-shaped street, keeps to its lane, slows for the corner and stands at its stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/event_pump.h"
#include "kit/autopilot/route.h"
#include "kit/autopilot/route_driver.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"

using namespace engine;

namespace {

// 100 m north, then 100 m east.
kit::Route l_route() {
    return kit::Route({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}});
}

TEST(Route, MeasuresProjectsAndFindsItsCorner) {
    kit::Route r = l_route();
    EXPECT_FLOAT_EQ(r.length(), 200);
    Vec3 p = r.at(150);
    EXPECT_FLOAT_EQ(p.x, 50);
    EXPECT_FLOAT_EQ(p.z, 100);
    EXPECT_FLOAT_EQ(r.direction(150).x, 1);
    EXPECT_NEAR(r.project({3, 0, 40}, 30, 15, 40), 40, 1e-3f);
    // A point beside the second leg, searched from near the start, stays on the first leg's
    // window: the search follows the driver.
    EXPECT_LE(r.project({60, 0, 103}, 0, 15, 40), 40);
    EXPECT_NEAR(r.project({60, 0, 103}, 150, 15, 40), 160, 1e-3f);
    auto [corner, turn] = r.next_corner(20);
    EXPECT_FLOAT_EQ(corner, 100);
    EXPECT_NEAR(turn, 90, 1e-3f);
    EXPECT_EQ(r.next_corner(120).second, 0);
    EXPECT_NEAR(r.turn_ahead(80, 30), 90, 1e-3f);
    EXPECT_EQ(r.turn_ahead(10, 30), 0);
}

TEST(GamepadFeed, TheGameReadsBackExactlyTheCommandedWishes) {
    Engine e;
    EventPump pump(e);
    kit::KeyboardGamepadInput game_side(e.system<Input>(), 0.15f);
    kit::GamepadFeed feed(0.15f);
    std::vector<PlatformEvent> events;
    std::size_t first_frame_events = 0;
    for (kit::DriverCommands c :
         {kit::DriverCommands{0, 0, 0, false}, kit::DriverCommands{0.3f, 0, -0.7f, false},
          kit::DriverCommands{1, 0, 1, false}, kit::DriverCommands{0, 0.05f, -1, true}}) {
        events.clear();
        feed.apply(events, c);
        pump.apply(events);
        if (!first_frame_events) first_frame_events = events.size();
        kit::DriverCommands read = game_side.read();
        EXPECT_NEAR(read.throttle, c.throttle, 1e-5f);
        EXPECT_NEAR(read.brake, c.brake, 1e-5f);
        EXPECT_NEAR(read.steer, c.steer, 1e-5f);
        EXPECT_EQ(read.handbrake, c.handbrake);
    }
    events.clear();
    feed.release(events);
    pump.apply(events);
    EXPECT_EQ(game_side.read(), kit::DriverCommands{});
    // The pad says it is there once, then sends only what changed.
    EXPECT_EQ(first_frame_events, 5u);
    events.clear();
    feed.release(events);
    EXPECT_TRUE(events.empty());
}

TEST(RouteDriver, PlansSlowerForTheCornerAndToAStandstillAtTheStop) {
    kit::RouteDriver driver(l_route());
    driver.set_stop(180);
    EXPECT_FLOAT_EQ(driver.planned_kmh(10), 40);
    EXPECT_LT(driver.planned_kmh(95), 20);
    EXPECT_LT(driver.planned_kmh(175), driver.planned_kmh(160));
    EXPECT_EQ(driver.planned_kmh(180), 0);
    driver.set_limits({{50, 10, 10, 10}});
    EXPECT_FLOAT_EQ(driver.planned_kmh(45), 10);
    EXPECT_GT(driver.planned_kmh(20), 10);
}

TEST(RouteDriver, DrivesARealBusAlongTheStreetToItsStop) {
    Engine e;
    GameObject& ground = e.create_object("Ground");
    ground.add_component<MeshCollider>().set_mesh(make_grid_mesh(1000, 1000, 4, 4));
    GameObject& bus = kit::build_city_bus(e, "Bus");
    auto* vehicle = bus.get_component<kit::VehicleController>();
    vehicle->start_engine();
    e.run_frames(30);
    kit::RouteDriver driver(l_route());
    driver.set_stop(170);
    kit::GamepadFeed feed;
    EventPump pump(e);
    std::vector<PlatformEvent> events;
    float widest = 0, fastest = 0, fastest_in_corner = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        driver.locate(bus.transform().position(), frame == 0);
        events.clear();
        feed.apply(events, driver.step(*vehicle));
        pump.apply(events);
        e.frame();
        Vec3 p = bus.transform().position();
        Vec3 on_route = driver.route().at(driver.progress());
        widest = std::max(widest, std::hypot(p.x - on_route.x, p.z - on_route.z));
        fastest = std::max(fastest, vehicle->speed_kmh());
        if (driver.progress() > 95 && driver.progress() < 105)
            fastest_in_corner = std::max(fastest_in_corner, vehicle->speed_kmh());
    }
    EXPECT_NEAR(driver.progress(), 170, 3);
    EXPECT_LT(vehicle->speed_kmh(), 1);
    EXPECT_GT(fastest, 30);
    EXPECT_LT(fastest_in_corner, 25);
    // Within the lane: the route is a street's centre line, 8 m from either kerb.
    EXPECT_LT(widest, 5);
}

}  // namespace
