/*
 * Drives cars round closed lanes in fixed steps and lets them pull out past a standing bus. Lane
 * markers are first turned into measured loops, and a car's place is then a distance along its
 * loop plus a sideways offset. Each step takes the active vehicle as the bus, steers the car's
 * offset, measures the gap ahead, adjusts its speed and poses its body. Per-car working state sits
 * in driven_, parallel to `cars`. Lanes must be read before cars are placed, which on_enable()
 * does.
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
constexpr float kCarHalfWidth = 0.95f;
constexpr float kLookAhead = 2.0f;     // metres ahead on the lane that a car faces
constexpr float kCarClearance = 0.8f;  // metres of air a car keeps beside the bus and other cars
constexpr float kCarSideSpeed = 1.5f;  // m/s sideways, pulling out or back in
constexpr float kCarPassSpeed = 5.0f;  // m/s at most while off its lane
constexpr float kCarStanding = 0.1f;   // m/s: slower than this a car stands
constexpr float kCarOnLane = 0.05f;    // metres off its lane that still count as on it
// A car moves sideways only by steering: it faces the way it goes over the ground, at most this
// far from its lane (the tangent of the angle); slower, it turns as if rolling at kCarEdgeSpeed.
constexpr float kCarSwerve = 0.577f;   // 30 degrees
constexpr float kCarEdgeSpeed = 2.0f;  // m/s
// Nothing in the way. Being infinite, it drops out of every std::min and gives full cruising speed
// in the ramp of fixed_update().
constexpr float kNoGap = std::numeric_limits<float>::infinity();

engine::Vec3 level(engine::Vec3 v) {
    v.y = 0;
    return v.normalized();
}

// Left of a heading: the engine's local +x is to the right of +z.
engine::Vec3 left_of(engine::Vec3 forward) {
    // For forward (0, 0, 1) this gives (-1, 0, 0), so positive side offsets are to the left.
    return engine::cross(forward, engine::Vec3{0, 1, 0});
}

// Brings d into one lap: with length 100, -3 becomes 97 and 205 becomes 5. The length must be
// above zero.
float wrap(float d, float length) {
    d = std::fmod(d, length);
    return d < 0 ? d + length : d;
}

}  // namespace

void TrafficLane::describe(engine::RecordBuilder<TrafficLane>& r) {
    r.field("path", &TrafficLane::path).field("speed_kmh", &TrafficLane::speed_kmh);
}

// A car's current speed is not among the described fields.
void TrafficCar::describe(engine::RecordBuilder<TrafficCar>& r) {
    r.field("car", &TrafficCar::car)
        .field("lane", &TrafficCar::lane)
        .field("distance", &TrafficCar::distance);
}

// Builds the lane as a child object with one child per point, the same form read_lanes() takes
// from a scene. Returns the lane's index, which add_car() expects.
int TrafficSystem::add_lane(const std::vector<engine::Vec3>& points, float speed_kmh) {
    engine::GameObject& path =
        engine().create_object("Lane" + std::to_string(lanes.size()), &game_object());
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::GameObject& p = engine().create_object("Point" + std::to_string(i), &path);
        p.transform().set_position(points[i]);
    }
    lanes.push_back({&path, speed_kmh});
    // Rebuilds the shapes of all lanes. While disabled this can wait, since on_enable() reads them
    // anyway.
    if (is_active_and_enabled()) read_lanes();
    return int(lanes.size()) - 1;
}

engine::GameObject& TrafficSystem::add_car(int lane, float distance, std::string name,
                                           std::string tag) {
    engine::GameObject& car = engine().create_object(std::move(name), &game_object());
    car.set_tag(std::move(tag));
    auto& body = car.add_component<engine::Rigidbody>();
    body.set_mass(1200);
    // The lane arithmetic decides where the car is, so the body is moved by place() rather than by
    // forces.
    body.set_kinematic(true);
    body.set_interpolation(true);
    auto& box = car.add_component<engine::BoxCollider>();
    box.set_size({1.9f, 1.3f, kCarLength});
    box.set_center({0, 0.95f, 0});
    cars.push_back({&car, lane, distance, 0});
    if (is_active_and_enabled()) place(cars.size() - 1, true);
    return car;
}

float TrafficSystem::lane_length(int lane) const {
    return lane >= 0 && lane < int(shapes_.size()) ? shapes_[lane].length : 0.0f;
}

// Measures each lane: at[k] is the distance from the start to points[k], and the first point is
// repeated at the end. A square with 10 m sides gets five points, at = 0, 10, 20, 30, 40 and
// length 40. A lane without two distinct points keeps length 0, which the other methods test
// before using it.
void TrafficSystem::read_lanes() {
    shapes_.assign(lanes.size(), {});
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        // The points as a closed loop without zero-length segments.
        std::vector<engine::Vec3> loop;
        if (engine::GameObject* path = lanes[i].path.get())
            for (engine::Transform* child : path->transform().children())
                if (loop.empty() || engine::distance(loop.back(), child->position()) > 1e-4f)
                    loop.push_back(child->position());
        // A path whose last marker repeats the first would otherwise get a zero-length closing
        // segment, and point_on() would divide by zero there.
        if (loop.size() > 1 && engine::distance(loop.back(), loop.front()) <= 1e-4f)
            loop.pop_back();
        if (loop.size() < 2) {
            engine::log_warning("traffic: lane " + std::to_string(i) + " of " + describe() +
                                " has fewer than two distinct points; its cars stand still");
            continue;
        }
        loop.push_back(loop.front());
        Shape& s = shapes_[i];
        s.points = std::move(loop);
        for (std::size_t k = 0; k + 1 < s.points.size(); ++k) {
            s.at.push_back(s.length);
            s.length += engine::distance(s.points[k], s.points[k + 1]);
        }
        s.at.push_back(s.length);
    }
}

// Finds the segment holding d and interpolates in it. On the 40 m square, d = 25 finds at[3] = 30
// as the next entry, so k = 2 and the point lies halfway along the third side. Needs a lane with
// length above zero.
engine::Vec3 TrafficSystem::point_on(const Shape& s, float d) const {
    d = wrap(d, s.length);
    auto next = std::upper_bound(s.at.begin(), s.at.end(), d);
    // Rounding in wrap() can yield exactly the lane's length, where upper_bound returns the end;
    // the min then keeps k on the last segment.
    std::size_t k = std::min(std::size_t(next - s.at.begin()), s.at.size() - 1) - 1;
    return engine::lerp(s.points[k], s.points[k + 1], (d - s.at[k]) / (s.at[k + 1] - s.at[k]));
}

// The working state of one car, made on demand. It starts afresh when another object stands at
// this index, so a changed `cars` list does not pass one car's offset on to another. The reference
// holds only until driven_ is resized.
TrafficSystem::Driven& TrafficSystem::driven(std::size_t index) {
    if (driven_.size() != cars.size()) driven_.resize(cars.size());
    Driven& d = driven_[index];
    engine::GameObject* object = cars[index].car.get();
    if (d.object != object) {
        d = {};
        d.object = object;
        if (object) d.body = object->get_component<engine::Rigidbody>();
    }
    return d;
}

// Poses a car from its distance and side offset, and wraps the distance back into the lap.
// `teleport` is for first placement; ordinary steps pass false so that a body is moved there
// instead.
void TrafficSystem::place(std::size_t index, bool teleport) {
    TrafficCar& car = cars[index];
    Driven& d = driven(index);
    if (!d.object || car.lane < 0 || car.lane >= int(shapes_.size())) return;
    const Shape& s = shapes_[car.lane];
    if (s.length <= 0) return;
    car.distance = wrap(car.distance, s.length);
    engine::Vec3 p = point_on(s, car.distance);
    // Aiming at a point 2 m further on, rather than along the segment, spreads a turn over the
    // last 2 m before a corner.
    engine::Vec3 heading = (point_on(s, car.distance + kLookAhead) - p).normalized();
    // Off to the side or back, the car faces the way it goes over the ground.
    const engine::Vec3 left = left_of(level(heading));
    p = p + left * d.side;
    // Forward and sideways speed together give the direction over the ground: rolling at 2 m/s
    // with 1.154 m/s to the left turns the car 30 degrees left.
    if (d.side_rate != 0) heading = (heading * d.rolling + left * d.side_rate).normalized();
    // The comparison is with the heading last used, not the last step's, so slow changes add up
    // until they pass the threshold and the rotation is renewed.
    if (teleport || engine::dot(heading, d.heading) < 1 - 1e-6f) {
        d.heading = heading;
        d.rotation = engine::Quat::look_rotation(heading);
    }
    if (!d.body)
        d.object->transform().set_pose(p, d.rotation);
    else if (teleport)
        d.body->place(p, d.rotation);
    else
        d.body->move_to(p, d.rotation);
}

// The read-only counterpart of driven(): null when no state has been made for the car now at this
// index, which callers take as being on its lane.
const TrafficSystem::Driven* TrafficSystem::driven_if(std::size_t index) const {
    if (index >= driven_.size() || driven_[index].object != cars[index].car.get()) return nullptr;
    return &driven_[index];
}

// The car's axes for measuring others. `at` stays on the lane's line and `side` holds the offset
// separately, so gaps can be tried at other offsets. The car's lane must be valid and have length.
TrafficSystem::Frame TrafficSystem::frame_of(std::size_t index) const {
    const TrafficCar& car = cars[index];
    const Shape& shape = shapes_[car.lane];
    Frame f;
    f.at = point_on(shape, car.distance);
    f.forward = level(point_on(shape, car.distance + kLookAhead) - f.at);
    f.left = left_of(f.forward);
    const Driven* d = driven_if(index);
    f.side = d ? d->side : 0;
    return f;
}

// Projects the bus's four corners onto the car's axes and keeps the extremes. A bus standing at an
// angle therefore counts with its full extent across the lane.
TrafficSystem::Outline TrafficSystem::outline(const Frame& f, const Bus& bus) {
    const engine::Vec3 along = bus.forward * (CityBusSize::length / 2);
    const engine::Vec3 across = left_of(bus.forward) * (CityBusSize::width / 2);
    Outline o{kNoGap, -kNoGap, kNoGap, -kNoGap};
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f}) {
            engine::Vec3 rel = bus.centre + along * a + across * b - f.at;
            float ahead = engine::dot(rel, f.forward), left = engine::dot(rel, f.left);
            o.near = std::min(o.near, ahead);
            o.far = std::max(o.far, ahead);
            o.right = std::min(o.right, left);
            o.left = std::max(o.left, left);
        }
    return o;
}

// Free metres from the car's nose to the bus if the car drove at offset `side`. The corridor
// reaches 0.95 + 0.8 = 1.75 m to either side; a bus outside it or wholly behind the car's tail
// gives kNoGap. With the bus's near edge 10 m ahead of the car's centre the gap is 7.8 m, and a
// bus alongside within the corridor gives 0.
float TrafficSystem::gap_to_bus(const Frame& f, const Bus& bus, float side) {
    Outline o = outline(f, bus);
    const float reach = kCarHalfWidth + kCarClearance;
    if (o.left <= side - reach || o.right >= side + reach) return kNoGap;
    if (o.far < -kCarLength / 2) return kNoGap;
    return std::max(0.0f, o.near - kCarLength / 2);
}

float TrafficSystem::gap_to_cars(std::size_t index, const Frame& f) const {
    const TrafficCar& me = cars[index];
    const float length = shapes_[me.lane].length;
    const bool me_round = std::abs(f.side) > kCarOnLane;
    float gap = kNoGap;
    for (std::size_t j = 0; j < cars.size(); ++j) {
        const TrafficCar& other = cars[j];
        if (j == index || !other.car || other.lane < 0 || other.lane >= int(shapes_.size()) ||
            shapes_[other.lane].length <= 0)
            continue;
        if (other.lane == me.lane) {
            // Wrapping finds the car ahead across the lap's seam: on a 100 m lane, from 95 to 5 is
            // 10 m, a gap of 5.6 m. Two cars at the same distance ignore each other here.
            float d = wrap(other.distance - me.distance, length);
            if (d > 0) gap = std::min(gap, d - kCarLength);
            continue;
        }
        const Driven* d = driven_if(j);
        // Cars keeping to different lanes do not slow each other; the check across lanes matters
        // only once one of the two has pulled out.
        if (!me_round && !(d && std::abs(d->side) > kCarOnLane)) continue;
        engine::Vec3 rel = frame_of(j).position() - f.at;
        float ahead = engine::dot(rel, f.forward), left = engine::dot(rel, f.left);
        // Centres closer sideways than 2 * 0.95 + 0.8 = 2.7 m are in each other's way.
        if (ahead > 0 && std::abs(left - f.side) < 2 * kCarHalfWidth + kCarClearance)
            gap = std::min(gap, ahead - kCarLength);
    }
    return gap;
}

// Whether the strip at offset `side` is free of other cars, from one car length behind this car to
// `until` metres ahead. Cars on its own lane count too.
bool TrafficSystem::path_free(std::size_t index, const Frame& f, float side, float until) const {
    for (std::size_t j = 0; j < cars.size(); ++j) {
        const TrafficCar& other = cars[j];
        if (j == index || !other.car || other.lane < 0 || other.lane >= int(shapes_.size()) ||
            shapes_[other.lane].length <= 0)
            continue;
        engine::Vec3 rel = frame_of(j).position() - f.at;
        float ahead = engine::dot(rel, f.forward), left = engine::dot(rel, f.left);
        if (ahead > -kCarLength && ahead < until &&
            std::abs(left - side) < 2 * kCarHalfWidth + kCarClearance)
            return false;
    }
    return true;
}

// A car that has stood behind the bus long enough pulls out to its left, past the bus's side,
// when the way there is free; it pulls back in once the bus is behind it, far ahead or out of
// its lane.
void TrafficSystem::steer_round(std::size_t index, const Frame& f, const Bus* bus, float dt) {
    // A side_target near zero means the car keeps to its lane and may start to wait; otherwise it
    // is passing and looks for the moment to return.
    Driven& d = driven(index);
    if (!bus) {
        d.held = 0;
        d.side_target = 0;
    } else if (std::abs(d.side_target) <= kCarOnLane) {
        float gap = gap_to_bus(f, *bus, f.side);
        // The last test requires the bus to be the nearest obstacle, so a car queued behind
        // another car does not pull out. Any step without waiting sets the clock back to zero.
        bool waiting =
            gap < keep_distance && cars[index].speed < kCarStanding && gap <= gap_to_cars(index, f);
        d.held = waiting ? d.held + dt : 0;
        if (d.held >= pass_after) {
            Outline o = outline(f, *bus);
            // The extra 0.05 m takes the car just beyond the reach gap_to_bus() tests: a bus edge
            // at 1.3 m gives a target of 3.1 m, whose corridor starts at 1.35 m, so the bus no
            // longer blocks it.
            float target = o.left + kCarHalfWidth + kCarClearance + kCarOnLane;
            // If there is no room or the way is taken, `held` stays as it is and the test runs
            // again next step.
            if (target <= pass_room && path_free(index, f, target, o.far + clear_ahead))
                d.side_target = target;
        }
    } else {
        Outline o = outline(f, *bus);
        bool behind = o.far < -(kCarLength / 2 + kCarClearance);
        bool far_ahead = o.near > 2 * keep_distance;
        // The last test uses offset 0, the lane itself, because at its present offset the car may
        // be clear of a bus that still blocks the lane.
        if (behind || far_ahead || gap_to_bus(f, *bus, 0) == kNoGap) {
            d.side_target = 0;
            d.held = 0;
        }
    }
    // The speed its turn goes by: its own, or standing, as if it rolled at kCarEdgeSpeed.
    d.rolling = std::max(cars[index].speed, kCarEdgeSpeed);
    // A standing car gets 2 * 0.577 = 1.154 m/s sideways; without that it could not leave a bus
    // that holds its speed at zero. From about 2.6 m/s the 1.5 m/s limit applies.
    const float most = std::min(kCarSideSpeed, d.rolling * kCarSwerve);
    const float before = d.side;
    d.side += std::clamp(d.side_target - d.side, -most * dt, most * dt);
    // Taken from the distance really moved, so it falls to zero at the target and place() turns
    // the car straight again.
    d.side_rate = dt > 0 ? (d.side - before) / dt : 0;
}

void TrafficSystem::on_enable() {
    // place() skips cars whose lane has no shape yet, so the lanes come first.
    read_lanes();
    for (std::size_t i = 0; i < cars.size(); ++i) place(i, true);
}

// Cars are handled in list order, so later ones already see the new places of earlier ones within
// the same step.
void TrafficSystem::fixed_update() {
    const float dt = engine().time().delta_time();
    Bus bus_at;
    const Bus* bus = nullptr;
    if (VehicleController* v = VehicleKit::instance().active_vehicle()) {
        const engine::Transform& t = v->game_object().transform();
        bus_at = {t.position(), level(t.rotation() * engine::Vec3{0, 0, 1})};
        bus = &bus_at;
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        TrafficCar& car = cars[i];
        engine::GameObject* object = car.car.get();
        if (!object || !object->active_in_hierarchy() || car.lane < 0 ||
            car.lane >= int(shapes_.size()) || shapes_[car.lane].length <= 0)
            continue;
        Frame f = frame_of(i);
        steer_round(i, f, bus, dt);
        const Driven& d = driven(i);
        // The frame was taken before steering; the gaps below must be measured at the offset the
        // car has now.
        f.side = d.side;
        float gap = gap_to_cars(i, f);
        if (bus) gap = std::min(gap, gap_to_bus(f, *bus, f.side));
        float cruise = lanes[car.lane].speed_kmh / 3.6f;
        if (std::abs(d.side) > kCarOnLane || std::abs(d.side_target) > kCarOnLane)
            cruise = std::min(cruise, kCarPassSpeed);
        // Speed falls evenly between the two distances: with keep 8 and stop 3, a gap of 5.5 gives
        // half the cruising speed. If keep is not above stop, the division is avoided and the car
        // either goes or stops.
        float room =
            keep_distance > stop_distance
                ? std::clamp((gap - stop_distance) / (keep_distance - stop_distance), 0.0f, 1.0f)
                : (gap > stop_distance ? 1.0f : 0.0f);
        float wanted = cruise * room;
        // The speed moves towards the wanted one by at most one step of braking or acceleration,
        // so a car may still roll for a while after its gap has closed.
        car.speed += std::clamp(wanted - car.speed, -braking * dt, acceleration * dt);
        car.speed = std::max(car.speed, 0.0f);
        // May run past the lane's end; place() wraps it.
        car.distance += car.speed * dt;
        place(i, false);
    }
}

// The tuning distances and times are bound with the lanes and cars; `acceleration` and `braking`
// are not among these fields.
void TrafficSystem::bind(engine::ClassBuilder<TrafficSystem>& b) {
    b.field("lanes", &TrafficSystem::lanes)
        .field("cars", &TrafficSystem::cars)
        .field("keep_distance", &TrafficSystem::keep_distance)
        .field("stop_distance", &TrafficSystem::stop_distance)
        .field("pass_after", &TrafficSystem::pass_after)
        .field("pass_room", &TrafficSystem::pass_room)
        .field("clear_ahead", &TrafficSystem::clear_ahead);
}

REGISTER_CLASS(TrafficSystem, "TrafficSystem") {
    TrafficSystem::bind(b);
}

}  // namespace kit
