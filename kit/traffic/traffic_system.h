// The AI traffic: one TrafficSystem on a root object ("Traffic") drives a few cars along lanes
// while it is enabled on an active object, and leaves them frozen where they are while it is not
// (deactivating the root hides the cars as well, since they are its children). The cars are
// kinematic bodies with box colliders: solid obstacles the bus hits (collision_enter with the
// car's tag) and that push it aside. Depends on engine/physics and the vehicle kit's manager.
//
// Contract: a lane is a path object whose children, in order, are its points; it loops from the
// last point back to the first. The points are read when the system is enabled. Each car keeps
// its lane's speed, slows down to keep `keep_distance` metres from the car ahead on its lane and
// from the player's bus where any of the bus stands in its way, and stops `stop_distance` metres
// short. A car that has stood `pass_after` seconds behind the bus goes round it on its left when
// the bus leaves room there (within `pass_room` metres of its lane) and no other car is in that
// path from beside it to `clear_ahead` metres past the bus; otherwise it keeps waiting, and only
// the cars behind it on its lane wait with it. It pulls back onto its lane once the bus is
// behind it, or far ahead. Cars on other lanes make way for a car going round. Everything runs
// in fixed_update in the order of `cars`, so traffic is deterministic.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"

namespace kit {

struct TrafficLane {
    engine::Ref<engine::GameObject> path;
    float speed_kmh = 40;
    static void describe(engine::RecordBuilder<TrafficLane>& r);
};

struct TrafficCar {
    engine::Ref<engine::GameObject> car;  // carries a kinematic Rigidbody and a collider
    int lane = 0;
    float distance = 0;  // metres along the lane from its first point
    float speed = 0;     // metres per second now
    static void describe(engine::RecordBuilder<TrafficCar>& r);
};

class TrafficSystem final : public engine::Behaviour {
public:
    std::vector<TrafficLane> lanes;
    std::vector<TrafficCar> cars;
    float keep_distance = 12;   // metres of gap below which a car slows down
    float stop_distance = 3;    // metres of gap at which it stands
    float acceleration = 2.5f;  // m/s²
    float braking = 6.0f;       // m/s²
    float pass_after = 3;       // seconds behind the standing bus before going round it
    float pass_room = 5;        // metres a car moves off its lane at most
    float clear_ahead = 100;    // metres past the bus that must be free to go round

    // A lane through `points` (world positions), made as a child path object of this system.
    int add_lane(const std::vector<engine::Vec3>& points, float speed_kmh);
    // A car on `lane`, `distance` metres along it: a child object with a kinematic Rigidbody
    // (interpolated) and a 1.9 × 1.3 × 4.4 m box collider.
    engine::GameObject& add_car(int lane, float distance, std::string name = "Car",
                                std::string tag = "Traffic");
    // Length of a lane as read at the last enable (0 for an unusable lane).
    float lane_length(int lane) const;

    void on_enable() override;
    void fixed_update() override;

    static void bind(engine::ClassBuilder<TrafficSystem>& b);

private:
    struct Shape {
        std::vector<engine::Vec3> points;  // segment k runs from points[k] to points[k + 1]
        std::vector<float> at;             // distance of each point along the loop
        float length = 0;
    };
    // Where a car stands and which way it faces: on its lane's line at `at`, `side` metres to
    // the left of it.
    struct Frame {
        engine::Vec3 at, forward, left;
        float side = 0;
        engine::Vec3 position() const { return at + left * side; }
    };
    // The bus's outline seen from a car's frame: how far ahead its nearest and farthest
    // corners are, and how far to the left its two sides reach.
    struct Outline {
        float near = 0, far = 0, right = 0, left = 0;
    };
    struct Bus {
        engine::Vec3 centre, forward;
    };

    void read_lanes();
    engine::Vec3 point_on(const Shape& shape, float distance) const;
    Frame frame_of(std::size_t index) const;
    void place(std::size_t index, bool teleport);
    static Outline outline(const Frame& f, const Bus& bus);
    // Metres of free road in front of car `index` at `side`: to the next car on its lane, to
    // a car of another lane in its path while either goes round the bus, and to the bus.
    float gap_to_cars(std::size_t index, const Frame& f) const;
    static float gap_to_bus(const Frame& f, const Bus& bus, float side);
    // Whether the path `side` metres left of car `index`'s lane is free of every other car from
    // beside it to `until` metres ahead.
    bool path_free(std::size_t index, const Frame& f, float side, float until) const;
    void steer_round(std::size_t index, const Frame& f, const Bus* bus, float dt);

    // Per car, in the order of `cars`: its body, the last heading, so a car on a straight
    // stretch reuses its rotation, and how it is going round the bus.
    struct Driven {
        engine::GameObject* object = nullptr;
        engine::Ref<engine::Rigidbody> body;
        engine::Vec3 heading;
        engine::Quat rotation;
        float side = 0;         // metres left of its lane now
        float side_target = 0;  // where it is moving to
        float side_rate = 0;    // m/s leftwards in the last step
        float rolling = 0;      // m/s forwards its last turn out or in went by
        float held = 0;         // seconds stood behind the bus
    };
    Driven& driven(std::size_t index);
    const Driven* driven_if(std::size_t index) const;

    std::vector<Shape> shapes_;
    std::vector<Driven> driven_;
};

}  // namespace kit
