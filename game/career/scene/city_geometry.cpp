// Object helpers, route geometry and the bus-local walking paths of the city scene.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"

namespace game::city {

namespace {

// The bus stands this far inside the road's edge, its side about a metre from the kerb.
constexpr float kKerbInset = 2.5f;
constexpr float kDefaultStreetWidth = 16;
// Boarding walkers queue this far apart along the kerb, every other one a step further out.
constexpr float kQueueSpacing = 0.9f;
constexpr float kQueueStagger = 0.5f;

constexpr float kFigureRadius = 0.3f;
constexpr float kFigureHeight = 1.8f;

bool on_ring_line(const CityMap& map, float a, float b) {
    return map.ring && a == b && std::abs(std::abs(a) - map.ring->at) < 1;
}

}  // namespace

GameObject& box_prop(Build& b, std::string name, GameObject& parent, Vec3 at, Vec3 size,
                     engine::Ref<engine::Material> m, Quat rotation, std::string mesh) {
    GameObject& o = make(b.e, std::move(name), &parent, at, rotation);
    o.transform().set_local_scale(size);
    box(o, {1, 1, 1}, {0, 0.5f, 0});
    if (!mesh.empty()) draw(o, std::move(mesh), m);
    return o;
}

void figure_body(GameObject& o) {
    auto& body = o.add_component<engine::Rigidbody>();
    body.set_kinematic(true);
    auto& capsule = o.add_component<engine::CapsuleCollider>();
    capsule.set_radius(kFigureRadius);
    capsule.set_height(kFigureHeight);
    capsule.set_center({0, kFigureHeight / 2, 0});
}

Quat facing(Vec3 forward) {
    return Quat::look_rotation(forward);
}

Vec3 right_of(Vec3 forward) {
    return facing(forward) * Vec3{1, 0, 0};
}

float street_width(const CityMap& map) {
    return map.grid ? map.grid->street_width : kDefaultStreetWidth;
}

float road_width(const CityMap& map, Vec3 from, Vec3 to) {
    if (on_ring_line(map, from.x, to.x) || on_ring_line(map, from.z, to.z)) return map.ring->width;
    return street_width(map);
}

Route::Route(std::vector<Vec3> points, const CityMap& map) : line_(std::move(points)) {
    const std::vector<Vec3>& line = line_.points();
    for (std::size_t i = 1; i < line.size(); ++i)
        widths_.push_back(road_width(map, line[i - 1], line[i]));
}

RoutePoint Route::at(float d) const {
    kit::RoutePoint p = line_.point(d);
    float width = widths_.empty() ? kDefaultStreetWidth : widths_[std::size_t(p.segment)];
    return {p.position, p.forward, width};
}

Pose kerb_pose(const RoutePoint& p) {
    float offset = std::max(0.0f, p.width / 2 - kKerbInset);
    return {p.position + right_of(p.forward) * offset, facing(p.forward)};
}

Vec3 from_pose(const Pose& pose, Vec3 local) {
    return pose.position + pose.rotation * local;
}

const std::vector<Vec3>& walk_points(Walk walk) {
    static const std::array<std::vector<Vec3>, 5> kWalks = {{
        {{6.5f, 0, 4.5f}, {3.6f, 0, 4.5f}, kDoorStep},  // pick: straight in from the kerb
        {{6.5f, 0, 1.0f}, {3.6f, 0, 3.4f}, kDoorStep},  // pick2: from behind the door
        {{6.5f, 0, 8.0f}, {3.6f, 0, 5.6f}, kDoorStep},  // pick_l3: from ahead (the shelter)
        {kDoorStep, {3.6f, 0, 4.5f}, {9.5f, 0, 4.5f}},  // drop: straight out
        {kDoorStep, {3.6f, 0, 3.4f}, {9.5f, 0, 0.5f}},  // drop1: out and back along the bus
    }};
    return kWalks[std::size_t(walk)];
}

Vec3 queue_spot(const Pose& stop, Walk walk, int k) {
    Vec3 head = walk_points(walk).front();
    Vec3 local{head.x + kQueueStagger * float(k % 2), 0, head.z - kQueueSpacing * float(k)};
    return from_pose(stop, local);
}

}  // namespace game::city
