// The off-road world's small behaviours: the river flows (its water texture slides downstream),
// a pool where it widens heaves with waves, and a boat sails up and down it that stops while the
// bus crosses above it on a bridge and sails on three seconds after; the sky drifts.
#include <cmath>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"
#include "game/offroad/scene/offroad_build.h"
#include "game/world/AIBoat.h"
#include "game/world/Animationtexture.h"
#include "game/world/RotateSkyBox.h"
#include "game/world/WC15PRO.h"
#include "kit/path/path.h"
#include "kit/path/waypoint_mover.h"

namespace game::offroad {

namespace {

constexpr float kBoatSpeed = 4;  // m/s
constexpr float kPoolSize = 22;  // metres across

// Ripples for the water to slide: soft bands of light and darker blue.
void add_ripple_texture(engine::Engine& e) {
    auto& textures = e.system<engine::TextureLibrary>();
    if (textures.find("water_ripples")) return;
    constexpr int kSize = 64;
    auto ripples = std::make_shared<engine::TextureData>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float wave = 0.5f + 0.5f * std::sin((y + 4 * std::sin(x * 0.2f)) * 0.39f);
            ripples->set(x, y, {0.75f + 0.25f * wave, 0.85f + 0.15f * wave, 1, 1});
        }
    textures.add("water_ripples", std::move(ripples));
}

engine::MeshData boat_mesh() {
    namespace shapes = engine::shapes;
    shapes::MeshBuilder m;
    m.append(shapes::box({2.6f, 1.0f, 7}, {0.85f, 0.85f, 0.8f}), {0, 0.5f, 0});
    m.append(shapes::box({2.7f, 0.25f, 7.1f}, {0.75f, 0.2f, 0.15f}), {0, 1.05f, 0});
    m.append(shapes::box({1.8f, 1.3f, 2.4f}, {0.2f, 0.4f, 0.7f}), {0, 1.8f, -0.8f});
    m.append(shapes::box({1.9f, 0.2f, 2.6f}, {0.95f, 0.95f, 0.95f}), {0, 2.55f, -0.8f});
    return m.take();
}

// Up the river and back down, lap after lap.
std::vector<engine::Vec3> there_and_back(const std::vector<engine::Vec3>& points, float y) {
    std::vector<engine::Vec3> out;
    for (engine::Vec3 p : points) out.push_back({p.x, y, p.z});
    for (std::size_t i = points.size() - 1; i-- > 1;) out.push_back({points[i].x, y, points[i].z});
    return out;
}

void river_life(Build& b, GameObject& root) {
    if (b.map.rivers.empty() || b.map.rivers.front().points.size() < 2) return;
    const RiverLayout& river = b.map.rivers.front();
    float surface = -river.depth * kWaterFraction;

    // The water slides downstream.
    if (engine::GameObject* water = b.e.find_path("World/River")) {
        add_ripple_texture(b.e);
        if (b.palette.water) b.palette.water->main_texture = "water_ripples";
        water->add_component<Animationtexture>().Animationspeed = {0, -0.08f};
    }

    // A pool between two of its bends, away from the bridges at the bends' roads, heaving.
    std::size_t bend = river.points.size() / 2;
    engine::Vec3 middle = (river.points[bend - 1] + river.points[bend]) * 0.5f;
    b.e.system<engine::MeshLibrary>().add(
        "river_pool", std::make_shared<engine::MeshData>(WC15PRO::grid_mesh(kPoolSize, {})));
    GameObject& pool = make(b.e, "River_Pool", &root, {middle.x, surface + 0.05f, middle.z});
    auto& drawn = pool.add_component<engine::MeshRenderer>();
    drawn.mesh = "river_pool";
    drawn.materials = {b.palette.water};
    pool.add_component<WC15PRO>();

    // The boat and its course.
    GameObject& course = make(b.e, "Boat_Course", &root);
    auto& path = course.add_component<kit::Path>();
    path.set_points(there_and_back(river.points, surface));
    b.e.system<engine::MeshLibrary>().add("river_boat",
                                          std::make_shared<engine::MeshData>(boat_mesh()));
    GameObject& boat = make(b.e, "River_Boat", &root, river.points.front());
    auto& hull = boat.add_component<engine::MeshRenderer>();
    hull.mesh = "river_boat";
    hull.materials = {b.palette.wood};
    boat.add_component<engine::Rigidbody>().set_kinematic(true);
    // Tall enough to meet a bus on the bridge deck above the water.
    box(boat, {8, 14, 12}, {0, 7, 0}, true);
    auto& mover = boat.add_component<kit::WaypointMover>();
    mover.speed = kBoatSpeed;
    mover.set_path(&path);
    boat.add_component<AIBoat>();
}

}  // namespace

void build_world_props(Build& b) {
    GameObject& root = make(b.e, "World_Props");
    river_life(b, root);
    // The off-road levels do not turn their sky themselves: the clouds drift with the game's time.
    root.add_component<RotateSkyBox>();
}

}  // namespace game::offroad
