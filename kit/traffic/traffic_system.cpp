/*
 * Drives cars round looped lanes in fixed steps. read_lanes() turns the point objects of each lane
 * into a closed polyline with running distances, and point_on() turns a distance along it into a
 * position. Each step, fixed_update() measures the free road ahead of a car, adjusts its speed,
 * advances its distance and lets place() pose it. shapes_ matches lanes by index and driven_
 * matches cars, so the lanes have to be read before a car can be placed or move.
 */
#include "kit/traffic/traffic_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit {

namespace {

constexpr float kCarLength = 4.4f;
constexpr float kLookAhead = 2.0f;  // metres ahead on the lane that a car faces
constexpr float kLaneWidth = 3.0f;  // what counts as "in front" of a car, sideways
constexpr float kBusHalfLength = CityBusSize::length / 2;

// Brings d into one lap: fmod keeps the sign, so -5 on a lap of 100 comes out as 95. The length
// must not be 0, which would give NaN; callers check the lane first.
float wrap(float d, float length) {
    d = std::fmod(d, length);
    return d < 0 ? d + length : d;
}

}  // namespace

void TrafficLane::describe(engine::RecordBuilder<TrafficLane>& r) {
    r.field("path", &TrafficLane::path).field("speed_kmh", &TrafficLane::speed_kmh);
}

// The current speed is not among the fields, so a record does not carry it.
void TrafficCar::describe(engine::RecordBuilder<TrafficCar>& r) {
    r.field("car", &TrafficCar::car)
        .field("lane", &TrafficCar::lane)
        .field("distance", &TrafficCar::distance);
}

// Returns the index that TrafficCar::lane refers to. The points are stored as child objects, from
// which read_lanes() builds the shape.
int TrafficSystem::add_lane(const std::vector<engine::Vec3>& points, float speed_kmh) {
    engine::GameObject& path =
        engine().create_object("Lane" + std::to_string(lanes.size()), &game_object());
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::GameObject& p = engine().create_object("Point" + std::to_string(i), &path);
        p.transform().set_position(points[i]);
    }
    lanes.push_back({&path, speed_kmh});
    // While the system is off, reading is left to on_enable(). Until then the new lane has no
    // shape and lane_length() gives 0 for it.
    if (is_active_and_enabled()) read_lanes();
    return int(lanes.size()) - 1;
}

engine::GameObject& TrafficSystem::add_car(int lane, float distance, std::string name,
                                           std::string tag) {
    engine::GameObject& car = engine().create_object(std::move(name), &game_object());
    car.set_tag(std::move(tag));
    auto& body = car.add_component<engine::Rigidbody>();
    body.set_mass(1200);
    body.set_kinematic(true);
    body.set_interpolation(true);
    auto& box = car.add_component<engine::BoxCollider>();
    box.set_size({1.9f, 1.3f, kCarLength});
    // With a height of 1.3 m, this centre puts the box from 0.3 to 1.6 m above the object's
    // origin.
    box.set_center({0, 0.95f, 0});
    cars.push_back({&car, lane, distance, 0});
    if (is_active_and_enabled()) place(cars.size() - 1, true);
    return car;
}

float TrafficSystem::lane_length(int lane) const {
    return lane >= 0 && lane < int(shapes_.size()) ? shapes_[lane].length : 0.0f;
}

void TrafficSystem::read_lanes() {
    // Every shape starts over with length 0. A lane that is skipped below keeps that 0, which
    // place() and fixed_update() test before using it.
    shapes_.assign(lanes.size(), {});
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        // The points as a closed loop without zero-length segments.
        std::vector<engine::Vec3> loop;
        if (engine::GameObject* path = lanes[i].path.get())
            for (engine::Transform* child : path->transform().children())
                if (loop.empty() || engine::distance(loop.back(), child->position()) > 1e-4f)
                    loop.push_back(child->position());
        // A lane whose last point repeats its first is already closed; dropping the repeat avoids
        // a closing segment of no length, by which point_on() would divide.
        if (loop.size() > 1 && engine::distance(loop.back(), loop.front()) <= 1e-4f)
            loop.pop_back();
        if (loop.size() < 2) {
            engine::log_warning("traffic: lane " + std::to_string(i) + " of " + describe() +
                                " has fewer than two distinct points; its cars stand still");
            continue;
        }
        // Repeating the first point makes the closing segment like the others, so point_on() needs
        // no special case for it.
        loop.push_back(loop.front());
        Shape& s = shapes_[i];
        s.points = std::move(loop);
        for (std::size_t k = 0; k + 1 < s.points.size(); ++k) {
            s.at.push_back(s.length);
            s.length += engine::distance(s.points[k], s.points[k + 1]);
        }
        // The last entry equals the lane length, giving one entry per point. A square with 10 m
        // sides has 0, 10, 20, 30, 40.
        s.at.push_back(s.length);
    }
}

engine::Vec3 TrafficSystem::point_on(const Shape& s, float d) const {
    d = wrap(d, s.length);
    // Finds the first point beyond d, and the segment starts one before it. On that square, d = 25
    // finds the entry 30 at index 3, so k is 2 and the position is halfway along.
    auto next = std::upper_bound(s.at.begin(), s.at.end(), d);
    // Rounding in wrap() can return the length itself, for which upper_bound gives the end. The
    // min then picks the last segment instead of one past it.
    std::size_t k = std::min(std::size_t(next - s.at.begin()), s.at.size() - 1) - 1;
    return engine::lerp(s.points[k], s.points[k + 1], (d - s.at[k]) / (s.at[k + 1] - s.at[k]));
}

TrafficSystem::Driven& TrafficSystem::driven(std::size_t index) {
    // The cars list is public and can change size outside add_car(), so the sizes are matched at
    // each access. The returned reference holds only until the next resize.
    if (driven_.size() != cars.size()) driven_.resize(cars.size());
    Driven& d = driven_[index];
    engine::GameObject* object = cars[index].car.get();
    // The entry belongs to an object, not to an index. When another object has taken this place in
    // the list, its body is looked up anew and the old heading is dropped.
    if (d.object != object) {
        d = {};
        d.object = object;
        if (object) d.body = object->get_component<engine::Rigidbody>();
    }
    return d;
}

void TrafficSystem::place(std::size_t index, bool teleport) {
    TrafficCar& car = cars[index];
    Driven& d = driven(index);
    if (!d.object || car.lane < 0 || car.lane >= int(shapes_.size())) return;
    const Shape& s = shapes_[car.lane];
    if (s.length <= 0) return;
    // The wrapped value is written back, so the distance does not grow with the laps and lose
    // precision.
    car.distance = wrap(car.distance, s.length);
    engine::Vec3 p = point_on(s, car.distance);
    // Aims at a point further along the lane instead of along the segment, so a car starts turning
    // before it reaches a corner.
    engine::Vec3 heading = (point_on(s, car.distance + kLookAhead) - p).normalized();
    // For unit vectors a dot product near 1 means almost the same direction, and the stored
    // rotation is kept.
    if (teleport || engine::dot(heading, d.heading) < 1 - 1e-6f) {
        d.heading = heading;
        d.rotation = engine::Quat::look_rotation(heading);
    }
    // Without a Rigidbody the transform is set directly. With one the pose goes through the body:
    // place() for a jump, move_to() for an ordinary step.
    if (!d.body)
        d.object->transform().set_pose(p, d.rotation);
    else if (teleport)
        d.body->place(p, d.rotation);
    else
        d.body->move_to(p, d.rotation);
}

// Metres of free road in front of car `index`: to the next car on its lane, or to the player's
// bus when that is in front of it.
float TrafficSystem::gap_ahead(std::size_t index, engine::Vec3 position, engine::Vec3 forward,
                               const engine::Vec3* bus) const {
    const TrafficCar& me = cars[index];
    float length = shapes_[me.lane].length;
    // Infinity stands for a free road; the clamp in fixed_update() turns it into full speed.
    float gap = std::numeric_limits<float>::infinity();
    for (std::size_t j = 0; j < cars.size(); ++j) {
        const TrafficCar& other = cars[j];
        if (j == index || other.lane != me.lane || !other.car) continue;
        // The wrap measures forward round the loop. On a lane of 100 m with this car at 90 and the
        // other at 5, -85 becomes 15, and the gap is 15 - 4.4 = 10.6.
        float d = wrap(other.distance - me.distance, length);
        if (d > 0) gap = std::min(gap, d - kCarLength);
    }
    if (bus) {
        // Splits the horizontal offset to the bus into a part along the car's forward direction
        // and a part sideways. A bus behind the car, or 3 m or more to the side, does not hold it
        // up.
        engine::Vec3 rel = *bus - position;
        rel.y = 0;
        float ahead = engine::dot(rel, forward);
        float side = (rel - forward * ahead).length();
        if (ahead > 0 && side < kLaneWidth)
            gap = std::min(gap, ahead - kBusHalfLength - kCarLength / 2);
    }
    return gap;
}

void TrafficSystem::on_enable() {
    read_lanes();
    for (std::size_t i = 0; i < cars.size(); ++i) place(i, true);
}

void TrafficSystem::fixed_update() {
    const float dt = engine().time().delta_time();
    engine::Vec3 bus_at;
    const engine::Vec3* bus = nullptr;
    if (VehicleController* v = VehicleKit::instance().active_vehicle()) {
        bus_at = v->game_object().transform().position();
        bus = &bus_at;
    }
    // Cars move one after another, so a later car measures its gap to the already advanced
    // position of an earlier one. Reordering the list changes the result.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        TrafficCar& car = cars[i];
        engine::GameObject* object = car.car.get();
        if (!object || !object->active_in_hierarchy() || car.lane < 0 ||
            car.lane >= int(shapes_.size()) || shapes_[car.lane].length <= 0)
            continue;
        const Shape& shape = shapes_[car.lane];
        engine::Vec3 at = point_on(shape, car.distance);
        engine::Vec3 forward = point_on(shape, car.distance + kLookAhead) - at;
        forward.y = 0;
        float gap = gap_ahead(i, at, forward.normalized(), bus);
        float cruise = lanes[car.lane].speed_kmh / 3.6f;
        // Eases from 0 to 1 between the two distances: with 12 and 3, a gap of 7.5 gives 0.5 and
        // one of 3 or less gives 0. If the distances leave no range between them, it becomes a
        // plain stop or go, avoiding a division by zero.
        float room =
            keep_distance > stop_distance
                ? std::clamp((gap - stop_distance) / (keep_distance - stop_distance), 0.0f, 1.0f)
                : (gap > stop_distance ? 1.0f : 0.0f);
        float wanted = cruise * room;
        // The change per step is limited: at dt 0.02 the default rates allow at most 0.05 m/s more
        // or 0.12 m/s less.
        car.speed += std::clamp(wanted - car.speed, -braking * dt, acceleration * dt);
        // A lane with a negative speed_kmh makes its cars stand instead of reversing.
        car.speed = std::max(car.speed, 0.0f);
        // May run past the end of the lane; place() wraps it.
        car.distance += car.speed * dt;
        place(i, false);
    }
}

void TrafficSystem::bind(engine::ClassBuilder<TrafficSystem>& b) {
    b.field("lanes", &TrafficSystem::lanes)
        .field("cars", &TrafficSystem::cars)
        .field("keep_distance", &TrafficSystem::keep_distance)
        .field("stop_distance", &TrafficSystem::stop_distance);
}

REGISTER_CLASS(TrafficSystem, "TrafficSystem") {
    TrafficSystem::bind(b);
}

}  // namespace kit
