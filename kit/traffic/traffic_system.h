// The AI traffic: one TrafficSystem on a root object ("Traffic") drives a few cars along lanes
// while it is enabled on an active object, and leaves them frozen where they are while it is not
// (deactivating the root hides the cars as well, since they are its children). The cars are
// kinematic bodies with box colliders: solid obstacles the bus hits (collision_enter with the
// car's tag) and that push it aside. Depends on engine/physics and the vehicle kit's manager.
//
// Contract: a lane is a path object whose children, in order, are its points; it loops from the
// last point back to the first. The points are read when the system is enabled. Each car keeps
// its lane's speed, slows down to keep `keep_distance` metres from the car ahead on its lane and
// from the player's bus when it is in front of the car, and stops `stop_distance` metres short.
// Everything runs in fixed_update in the order of `cars`, so traffic is deterministic.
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
    void read_lanes();
    engine::Vec3 point_on(const Shape& shape, float distance) const;
    void place(std::size_t index, bool teleport);
    float gap_ahead(std::size_t index, engine::Vec3 position, engine::Vec3 forward,
                    const engine::Vec3* bus) const;

    // Per car, in the order of `cars`: its body and the last heading, so a car on a straight
    // stretch reuses its rotation.
    struct Driven {
        engine::GameObject* object = nullptr;
        engine::Ref<engine::Rigidbody> body;
        engine::Vec3 heading;
        engine::Quat rotation;
    };
    Driven& driven(std::size_t index);

    std::vector<Shape> shapes_;
    std::vector<Driven> driven_;
};

}  // namespace kit
