// The city map: ground and road renderers, buildings in the blocks, the rough track, the toll
// plaza, the four barriers and the traffic. Everything static stands on the ground (y = 0); a
// box prop is an object scaled to its size with a unit box collider and a unit box renderer
// standing on its base. The static scenery draws as a few merged meshes (city_look.h).
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "kit/traffic/traffic_system.h"

namespace game::city {

namespace {

// Without a ground in the map the bus still needs a floor.
constexpr GroundLayout kFallbackGround{2000, 1};
constexpr float kGroundCell = 300;  // metres per cell of the ground's surface mesh
constexpr float kSlabDepth = 0.5f;  // the slab's top, below the surface
constexpr float kBarrierOpenDegrees = 80;
constexpr float kBarrierOpenSeconds = 1.5f;
constexpr float kArmHeight = 1.0f;
constexpr float kArmThickness = 0.3f;

// The wheels drive on a flat triangle mesh: Bullet's rays meet a box of city size only to within
// several centimetres, and the bus would jitter on it. The slab below catches whatever falls
// through the surface.
void ground(Build& b, std::shared_ptr<const engine::TriangleMesh> surface) {
    GroundLayout layout = b.map.ground.value_or(kFallbackGround);
    GameObject& g = make(b.e, "Ground");
    g.add_component<engine::MeshCollider>().set_mesh(std::move(surface));
    GameObject& slab = make(b.e, "Ground_Slab", &g);
    box(slab, {layout.size, layout.thickness, layout.size},
        {0, -kSlabDepth - layout.thickness / 2, 0});
    b.g.Plan_Floor = &draw(make(b.e, "Plan_Floor", &g), "city_ground", b.g.PlanFloor_Planmat);
    b.g.Plan_Floor1 = &draw(make(b.e, "Plan_Floor1", &g), "city_pavements", b.g.PlanFloor_Planmat);
    auto& road = make(b.e, "Road", &g).add_component<engine::MeshRenderer>();
    road.mesh = "city_roads";
    road.materials = b.g.Road_PlanMat;
    b.g.Road = &road;
}

constexpr Vec3 kParkedCarSize{1.9f, 1.5f, 4.4f};
constexpr float kTile = 300;  // metres, of the tiles buildings and scenery draw in
// From this far (to a tile's centre) a tile draws its far detail: its nearest part is then about
// 190 m away or more.
constexpr float kFarTile = 400;

// A tile's mesh, and the one it draws from afar ("" for nothing).
struct TileMeshes {
    std::string near, far;
};
// What a map's build makes once and the next load of the same map finds made: its mesh tiles
// and its collision meshes (the physics world keeps their trees built while they live).
struct MapTiles {
    std::vector<TileMeshes> buildings, scenery;
    std::shared_ptr<const engine::TriangleMesh> ground, rough_track, solids;
};

void draw_tile(GameObject& parent, const TileMeshes& tile,
               std::vector<engine::Ref<engine::Material>> materials) {
    auto& r = make(parent.engine(), "Tile", &parent).add_component<engine::MeshRenderer>();
    r.mesh = tile.near;
    r.materials = std::move(materials);
    r.distance_levels = {{kFarTile, tile.far}};
}

// The buildings' solid boxes (drawn by one merged mesh on the root), and the trees and lamps
// along the pavements.
void buildings(Build& b, const look::StreetPlan& plan, const MapTiles& tiles) {
    GameObject& root = make(b.e, "Buildings");
    for (const look::Building& building : plan.buildings)
        box_prop(b, "Building", root, building.centre, building.size, b.palette.building, {}, "");
    for (const TileMeshes& tile : tiles.buildings)
        draw_tile(root, tile, {b.palette.building, b.palette.scenery});
    GameObject& scenery = make(b.e, "Scenery");
    for (const TileMeshes& tile : tiles.scenery) draw_tile(scenery, tile, {b.palette.scenery});
    make(b.e, "Scenery_Solids", &scenery)
        .add_component<engine::MeshCollider>()
        .set_mesh(tiles.solids);
}

// The trees and lamps along the pavements, solid.
std::shared_ptr<const engine::TriangleMesh> scenery_solids(const look::StreetPlan& plan) {
    std::vector<parts::Block> solids;
    for (const look::TreeSpot& t : look::tree_spots(plan))
        for (const parts::Block& s : look::tree_solids(t)) solids.push_back(s);
    for (const look::LampPost& p : look::lamp_posts(plan))
        for (const parts::Block& s : look::lamp_solids(p)) solids.push_back(s);
    return parts::block_mesh(solids);
}

// Gentle bumps: raised cosines across and along, zero at the track's edges.
std::shared_ptr<engine::TriangleMesh> bump_mesh(const RoughTrackLayout& r, Vec3 size) {
    const float cell = r.bump_spacing / 2;
    const int nx = std::max(1, int(std::lround(size.x / cell)));
    const int nz = std::max(1, int(std::lround(size.z / cell)));
    auto mesh = std::make_shared<engine::TriangleMesh>();
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            float x = size.x * float(i) / float(nx), z = size.z * float(j) / float(nz);
            mesh->vertices.push_back(
                {x - size.x / 2, look::rough_track_height(r, x, z), z - size.z / 2});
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

void rough_track(Build& b, std::shared_ptr<const engine::TriangleMesh> bumps) {
    if (!b.map.rough_track) return;
    const RoughTrackLayout& r = *b.map.rough_track;
    GameObject& track = make(b.e, "Rough_Track", nullptr, (r.min + r.max) * 0.5f);
    track.add_component<engine::MeshCollider>().set_mesh(std::move(bumps));
    draw(track, "rough_track", b.palette.dirt);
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
                 b.palette.booth, {}, "toll_booth");
    }
    GameObject& canopy = make(b.e, "Canopy", &plaza, {0, t.booth_size.y + 1, 0});
    canopy.transform().set_local_scale({width + 2 * t.booth_size.x + 2, 0.4f, t.booth_size.z + 4});
    draw(canopy, "box_base", b.palette.booth);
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
    draw(bar, "barrier_bar", b.palette.barrier);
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

// A car's renderer: its look near, the simpler one from afar.
void draw_car(Build& b, GameObject& o, int look) {
    draw(o, look::car_mesh(look), b.palette.car).distance_levels = {
        {look::kCarFarFrom, look::car_far_mesh(look)}};
}

void traffic(Build& b) {
    GameObject& root = make(b.e, "Traffic");
    auto& system = root.add_component<kit::TrafficSystem>();
    for (const TrafficLaneLayout& layout : b.map.traffic) {
        int lane = system.add_lane(layout.points, layout.speed_kmh);
        float spacing = loop_length(layout.points) / float(std::max(1, layout.cars));
        for (int k = 0; k < layout.cars; ++k) {
            GameObject& car = system.add_car(lane, spacing * float(k));
            draw_car(b, car, int(system.cars.size()) - 1);
        }
    }
    b.g.Traffic = &root;
}

// Cars parked along the kerbs of the streets the level's route keeps off, solid like the traffic.
void parked_cars(Build& b, const look::StreetPlan& plan) {
    const LevelLayout* layout = b.map.level(b.level_no);
    GameObject& root = make(b.e, "Parked_Cars");
    for (const look::ParkedCar& car :
         look::parked_cars(plan, layout ? layout->route : std::vector<Vec3>{})) {
        GameObject& o = make(b.e, "Car", &root, car.position, facing(car.forward));
        box(o, kParkedCarSize, {0, kParkedCarSize.y / 2, 0});
        draw_car(b, o, car.look);
    }
}

// The merged meshes of the map, replaced with every build (they follow the map): one per
// material for the ground, the roads (one renderer, whose materials the rain level swaps) and
// the pavements; buildings and scenery in tiles the renderer can leave out when unseen.
// The meshes depend on the map alone: a load of the same map as the last one keeps what that one
// put in the engine's mesh library (the renderer has them already) instead of making them again.
struct CityMapMeshes final : engine::EngineSystem {
    explicit CityMapMeshes(engine::Engine&) {}
    std::optional<CityMap> made_for;
    std::vector<std::string> names;
    MapTiles tiles;
};

MapTiles map_meshes(Build& b, const look::StreetPlan& plan) {
    auto& meshes = b.e.system<engine::MeshLibrary>();
    auto& kept = b.e.system<CityMapMeshes>();
    auto present = [&](const std::string& name) { return meshes.find(name) != nullptr; };
    if (kept.made_for == b.map && std::all_of(kept.names.begin(), kept.names.end(), present))
        return kept.tiles;
    kept.made_for.reset();
    kept.names.clear();
    auto add = [&](const std::string& name, engine::MeshData mesh) {
        meshes.add(name, std::make_shared<engine::MeshData>(std::move(mesh)));
        kept.names.push_back(name);
    };
    auto add_tiles = [&](const std::string& stem, const engine::MeshData& near,
                         const engine::MeshData& far) {
        std::map<look::TileCell, engine::MeshData> far_tiles = look::split_into_tiles(far, kTile);
        std::vector<TileMeshes> out;
        for (auto& [cell, mesh] : look::split_into_tiles(near, kTile)) {
            TileMeshes& tile = out.emplace_back();
            tile.near = stem + std::to_string(out.size() - 1);
            add(tile.near, std::move(mesh));
            if (auto it = far_tiles.find(cell); it != far_tiles.end()) {
                tile.far = tile.near + "_far";
                add(tile.far, std::move(it->second));
            }
        }
        return out;
    };
    add("city_ground", look::ground_mesh(b.map.ground.value_or(kFallbackGround).size));
    add("city_roads", look::road_mesh(plan));
    add("city_pavements", look::pavement_mesh(plan));
    if (b.map.rough_track) add("rough_track", look::rough_track_mesh(*b.map.rough_track));
    kept.tiles.buildings = add_tiles("city_buildings_", look::building_mesh(plan),
                                     look::building_mesh(plan, look::Detail::far));
    kept.tiles.scenery = add_tiles("city_scenery_", look::scenery_mesh(plan),
                                   look::scenery_mesh(plan, look::Detail::far));
    kept.tiles.solids = scenery_solids(plan);
    const GroundLayout layout = b.map.ground.value_or(kFallbackGround);
    const int cells = std::max(1, int(layout.size / kGroundCell));
    kept.tiles.ground = engine::make_grid_mesh(layout.size, layout.size, cells, cells);
    kept.tiles.rough_track = nullptr;
    if (const auto& r = b.map.rough_track) kept.tiles.rough_track = bump_mesh(*r, r->max - r->min);
    kept.made_for = b.map;
    return kept.tiles;
}

}  // namespace

void build_map(Build& b) {
    const look::StreetPlan plan = look::plan_streets(b.map);
    const MapTiles tiles = map_meshes(b, plan);
    ground(b, tiles.ground);
    buildings(b, plan, tiles);
    rough_track(b, tiles.rough_track);
    toll_plaza(b);
    barriers(b);
    traffic(b);
    parked_cars(b, plan);
}

}  // namespace game::city
