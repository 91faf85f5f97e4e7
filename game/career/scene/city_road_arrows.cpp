// Arrows painted on the road that show the selected level's way: ahead of each turn of its route,
// four arrows in the bus's lane bent the way the route turns, and at the start two straight
// ones along the way to go. They glow yellow, as the off-road levels' guide arrows do, so they
// read in the rain level's dusk as well.
#include <algorithm>
#include <array>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/resources.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"

namespace game::city {

namespace {

namespace shapes = engine::shapes;

constexpr const char* kStraight = "city_arrow";
constexpr const char* kTurn[2] = {"city_arrow_left", "city_arrow_right"};
constexpr float kArrowTop = look::kMarkingTop + 0.02f;
// Metres before the corner of the arrows ahead of a turn, the nearest last: the first comes
// early enough to change lanes and slow down.
constexpr std::array<float, 4> kBeforeTurn = {75, 50, 32, 18};
// The sideways part of the way on past a corner that makes it a turn (about 17 degrees).
constexpr float kTurning = 0.3f;
constexpr std::array<float, 2> kAfterStart = {10, 24};
constexpr engine::Color kWhite{1, 1, 1, 1};

// A flat quad or triangle facing up, whatever order its corners come in.
void up_quad(shapes::MeshBuilder& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    if (engine::cross(b - a, c - a).y < 0) std::swap(b, d);
    m.quad(a, b, c, d, kWhite);
}
void up_triangle(shapes::MeshBuilder& m, Vec3 a, Vec3 b, Vec3 c) {
    if (engine::cross(b - a, c - a).y < 0) std::swap(b, c);
    m.triangle(a, b, c, kWhite);
}

// An arrow lying on the road, pointing along +z, about 6 m long.
engine::MeshData straight_arrow() {
    shapes::MeshBuilder m;
    const float y = kArrowTop;
    up_quad(m, {-0.45f, y, -3}, {0.45f, y, -3}, {0.45f, y, 1}, {-0.45f, y, 1});
    up_triangle(m, {-1.4f, y, 1}, {1.4f, y, 1}, {0, y, 3});
    return m.take();
}

// An arrow whose stem runs along +z and whose head turns towards `side` (-1 left, 1 right).
engine::MeshData turn_arrow(float side) {
    shapes::MeshBuilder m;
    const float y = kArrowTop;
    up_quad(m, {-0.45f, y, -3}, {0.45f, y, -3}, {0.45f, y, 1.4f}, {-0.45f, y, 1.4f});
    up_quad(m, {-0.45f * side, y, 0.5f}, {1.6f * side, y, 0.5f}, {1.6f * side, y, 1.4f},
            {-0.45f * side, y, 1.4f});
    up_triangle(m, {1.6f * side, y, -0.5f}, {1.6f * side, y, 2.4f}, {3 * side, y, 0.95f});
    return m.take();
}

void add_meshes(engine::MeshLibrary& meshes) {
    if (meshes.find(kStraight)) return;
    meshes.add(kStraight, std::make_shared<engine::MeshData>(straight_arrow()));
    meshes.add(kTurn[0], std::make_shared<engine::MeshData>(turn_arrow(-1)));
    meshes.add(kTurn[1], std::make_shared<engine::MeshData>(turn_arrow(1)));
}

}  // namespace

std::vector<RouteTurn> route_turns(const std::vector<Vec3>& route) {
    std::vector<RouteTurn> out;
    float corner = 0;
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        corner += (route[i] - route[i - 1]).length();
        Vec3 in = (route[i] - route[i - 1]).normalized();
        Vec3 next = (route[i + 1] - route[i]).normalized();
        float turn = engine::dot(next, right_of(in));
        if (std::abs(turn) >= kTurning) out.push_back({corner, turn > 0});
    }
    return out;
}

std::vector<RoadArrow> road_arrows(const std::vector<Vec3>& route, const CityMap& map) {
    std::vector<RoadArrow> out;
    if (route.size() < 2) return out;
    Route way(route, map);
    auto lane = [&](float d) {
        RoutePoint p = way.at(d);
        return Pose{p.position + right_of(p.forward) * (p.width / 4), facing(p.forward)};
    };
    for (float d : kAfterStart) out.push_back({lane(d), RoadArrow::straight});
    float previous = 0;
    for (const RouteTurn& turn : route_turns(route)) {
        for (float before : kBeforeTurn) {
            float d = turn.distance - before;
            if (d <= previous) continue;
            out.push_back({lane(d), turn.right ? RoadArrow::right : RoadArrow::left});
        }
        previous = turn.distance;
    }
    return out;
}

void build_road_arrows(Build& b) {
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout) return;
    add_meshes(b.e.system<engine::MeshLibrary>());
    GameObject& root = make(b.e, "Road_Arrows");
    auto& glow = make(b.e, "Arrow_Material", &root).add_component<engine::Material>();
    glow.name = "Road_Arrow";
    glow.color = {1, 0.85f, 0.15f, 1};
    glow.enable_keyword("_EMISSION");
    int n = 0;
    for (const RoadArrow& a : road_arrows(layout->route, b.map)) {
        GameObject& o = make(b.e, indexed("Arrow", n++), &root, a.pose.position, a.pose.rotation);
        const char* mesh =
            a.way == RoadArrow::straight ? kStraight : kTurn[a.way == RoadArrow::right ? 1 : 0];
        draw(o, mesh, &glow);
    }
}

}  // namespace game::city
