// The city map: ground and road renderers, buildings in the blocks, the rough track, the toll
// plaza, the four barriers and the traffic. Everything static stands on the ground (y = 0); a
// box prop is an object scaled to its size with a unit box collider and a unit cube renderer.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/scenes/city_build.h"
#include "kit/traffic/traffic_system.h"

namespace game::city {

namespace {

// Without a ground in the map the bus still needs a floor.
constexpr GroundLayout kFallbackGround{2000, 1};
constexpr float kGroundCell = 300;  // metres per cell of the ground's surface mesh
constexpr float kSlabDepth = 0.5f;  // the slab's top, below the surface
constexpr float kBuildingGap = 4;   // between buildings of one block
constexpr float kBarrierOpenDegrees = 80;
constexpr float kBarrierOpenSeconds = 1.5f;
constexpr float kArmHeight = 1.0f;
constexpr float kArmThickness = 0.3f;

// The wheels drive on a flat triangle mesh: Bullet's rays meet a box of city size only to within
// several centimetres, and the bus would jitter on it. The slab below catches whatever falls
// through the surface.
void ground(Build& b) {
    GroundLayout layout = b.map.ground.value_or(kFallbackGround);
    GameObject& g = make(b.e, "Ground");
    const int cells = std::max(1, int(layout.size / kGroundCell));
    g.add_component<engine::MeshCollider>().set_mesh(
        engine::make_grid_mesh(layout.size, layout.size, cells, cells));
    GameObject& slab = make(b.e, "Ground_Slab", &g);
    box(slab, {layout.size, layout.thickness, layout.size},
        {0, -kSlabDepth - layout.thickness / 2, 0});
    GameObject& floor = make(b.e, "Plan_Floor", &g);
    floor.transform().set_local_scale({layout.size / 10, 1, layout.size / 10});  // a 10 m plane
    b.g.Plan_Floor = &draw(floor, "plane", b.g.PlanFloor_Planmat);
    b.g.Plan_Floor1 = &draw(make(b.e, "Plan_Floor1", &g), "city_pavements", b.g.PlanFloor_Planmat);
    auto& road = make(b.e, "Road", &g).add_component<engine::MeshRenderer>();
    road.mesh = "city_roads";
    road.materials = b.g.Road_PlanMat;
    b.g.Road = &road;
}

// The roads that bound blocks along one axis: grid streets and the ring, with half widths.
std::vector<std::pair<float, float>> block_bounds(const CityMap& map) {
    std::vector<std::pair<float, float>> out;
    if (map.grid)
        for (float line : map.grid->lines) out.push_back({line, map.grid->street_width / 2});
    if (map.ring) {
        out.push_back({-map.ring->at, map.ring->width / 2});
        out.push_back({map.ring->at, map.ring->width / 2});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A fixed value in [0, 1) for a building: the same map gives the same city.
float hash01(std::uint32_t seed, int i, int j, int k) {
    std::uint32_t h = seed * 0x9E3779B9u ^ std::uint32_t(i) * 0x85EBCA6Bu ^
                      std::uint32_t(j) * 0xC2B2AE35u ^ std::uint32_t(k) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return float(h >> 8) / float(1u << 24);
}

void block(Build& b, GameObject& parent, Vec3 lo, Vec3 hi, int bi, int bj) {
    const BuildingLayout& layout = *b.map.buildings;
    int n = layout.per_block;
    float cell_x = (hi.x - lo.x) / float(n), cell_z = (hi.z - lo.z) / float(n);
    if (cell_x <= kBuildingGap || cell_z <= kBuildingGap) return;
    for (int k = 0; k < n * n; ++k) {
        float h = layout.min_height +
                  (layout.max_height - layout.min_height) * hash01(layout.seed, bi, bj, k);
        Vec3 at{lo.x + cell_x * (float(k % n) + 0.5f), 0, lo.z + cell_z * (float(k / n) + 0.5f)};
        box_prop(b, "Building", parent, at, {cell_x - kBuildingGap, h, cell_z - kBuildingGap},
                 b.palette.building);
    }
}

void buildings(Build& b) {
    if (!b.map.buildings || !b.map.grid) return;
    GameObject& root = make(b.e, "Buildings");
    auto bounds = block_bounds(b.map);
    float margin = b.map.grid->block_margin;
    for (std::size_t i = 1; i < bounds.size(); ++i)
        for (std::size_t j = 1; j < bounds.size(); ++j) {
            Vec3 lo{bounds[i - 1].first + bounds[i - 1].second + margin, 0,
                    bounds[j - 1].first + bounds[j - 1].second + margin};
            Vec3 hi{bounds[i].first - bounds[i].second - margin, 0,
                    bounds[j].first - bounds[j].second - margin};
            block(b, root, lo, hi, int(i), int(j));
        }
}

// Gentle bumps: raised cosines across and along, zero at the track's edges.
std::shared_ptr<engine::TriangleMesh> bump_mesh(const RoughTrackLayout& r, Vec3 size) {
    const float cell = r.bump_spacing / 2;
    const int nx = std::max(1, int(std::lround(size.x / cell)));
    const int nz = std::max(1, int(std::lround(size.z / cell)));
    auto bump = [&](float u) { return 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * u)); };
    auto mesh = std::make_shared<engine::TriangleMesh>();
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            float x = size.x * float(i) / float(nx), z = size.z * float(j) / float(nz);
            float h = r.bump_height * bump(x / r.bump_spacing) * bump(z / r.bump_spacing);
            mesh->vertices.push_back({x - size.x / 2, h, z - size.z / 2});
        }
    auto at = [&](int i, int j) { return std::uint32_t(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Counter-clockwise seen from above (+y).
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return mesh;
}

void rough_track(Build& b) {
    if (!b.map.rough_track) return;
    const RoughTrackLayout& r = *b.map.rough_track;
    Vec3 size = r.max - r.min;
    GameObject& track = make(b.e, "Rough_Track", nullptr, (r.min + r.max) * 0.5f);
    track.add_component<engine::MeshCollider>().set_mesh(bump_mesh(r, size));
    draw(track, "rough_track", b.palette.pavement);
}

void toll_plaza(Build& b) {
    if (!b.map.toll_plaza) return;
    const TollPlazaLayout& t = *b.map.toll_plaza;
    float width = b.map.ring ? b.map.ring->width : street_width(b.map);
    // The plaza faces along the ring side it stands on.
    bool along_x = b.map.ring && std::abs(std::abs(t.position.z) - b.map.ring->at) < 1;
    GameObject& plaza = make(b.e, "Toll_Plaza", nullptr, t.position,
                             facing(along_x ? Vec3{1, 0, 0} : Vec3{0, 0, 1}));
    for (int k = 0; k < t.lanes; ++k) {
        // One booth beside each lane: lanes alternate sides, later pairs stand further along.
        float side = k % 2 == 0 ? 1.0f : -1.0f;
        float across = side * (width / 2 + t.booth_size.x / 2 + 0.5f);
        float along = float(k / 2) * (t.booth_size.z + 2);
        box_prop(b, "Booth" + std::to_string(k + 1), plaza, {across, 0, along}, t.booth_size,
                 b.palette.booth);
    }
    GameObject& canopy = make(b.e, "Canopy", &plaza, {0, t.booth_size.y + 1, 0});
    canopy.transform().set_local_scale({width + 2 * t.booth_size.x + 2, 0.4f, t.booth_size.z + 4});
    draw(canopy, "cube", b.palette.booth);
}

engine::AnimatorClips barrier_clips() {
    engine::BoolClip open{"open",
                          kBarrierOpenSeconds,
                          true,
                          {engine::BlendChannel::rotation("Arm", {0, 0, kBarrierOpenDegrees})}};
    return {{}, {open}, {}};
}

// A barrier across a street: a post at the left edge and an arm on a kinematic body, which the
// animator's "open" swings up; closed, it blocks the bus.
GameObject& barrier(Build& b, const char* name, GameObject& parent) {
    const BarrierLayout* layout = b.map.barrier(name);
    float width = street_width(b.map);
    Vec3 at = layout ? layout->position : Vec3{};
    GameObject& root = make(b.e, name, &parent, at, Quat::euler(0, layout ? layout->yaw : 0, 0));
    box_prop(b, "Post", root, {-width / 2 - 0.4f, 0, 0}, {0.4f, 1.4f, 0.4f}, b.palette.barrier);
    GameObject& arm = make(b.e, "Arm", &root, {-width / 2, kArmHeight, 0});
    arm.add_component<engine::Rigidbody>().set_kinematic(true);
    box(arm, {width, kArmThickness, kArmThickness}, {width / 2, 0, 0});
    GameObject& bar = make(b.e, "Bar", &arm, {width / 2, 0, 0});
    bar.transform().set_local_scale({width, kArmThickness, kArmThickness});
    draw(bar, "cube", b.palette.barrier);
    root.add_component<engine::Animator>().set_clips(barrier_clips());
    return root;
}

void barriers(Build& b) {
    GameObject& root = make(b.e, "Barriers");
    b.g.City_Barrier1 = &barrier(b, "City_Barrier1", root);
    b.g.City_Barrier2 = &barrier(b, "City_Barrier2", root);
    b.g.Offroad_Barrier1 = &barrier(b, "Offroad_Barrier1", root);
    b.g.Offroad_Barrier2 = &barrier(b, "Offroad_Barrier2", root);
}

float loop_length(const std::vector<Vec3>& points) {
    float total = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        total += distance(points[i], points[(i + 1) % points.size()]);
    return total;
}

void traffic(Build& b) {
    GameObject& root = make(b.e, "Traffic");
    auto& system = root.add_component<kit::TrafficSystem>();
    for (const TrafficLaneLayout& layout : b.map.traffic) {
        int lane = system.add_lane(layout.points, layout.speed_kmh);
        float spacing = loop_length(layout.points) / float(std::max(1, layout.cars));
        for (int k = 0; k < layout.cars; ++k)
            draw(system.add_car(lane, spacing * float(k)), "car", b.palette.car);
    }
    b.g.Traffic = &root;
}

}  // namespace

void build_map(Build& b) {
    ground(b);
    buildings(b);
    rough_track(b);
    toll_plaza(b);
    barriers(b);
    traffic(b);
}

}  // namespace game::city
