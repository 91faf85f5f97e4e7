// The off-road world: helpers, materials, sky and sun, and the static
// geometry - terrain, dirt roads, the river, its bridges, trees and rocks - each merged into one
// mesh of the MeshLibrary per material, so the whole landscape is a handful of draws. The bus
// drives on the terrain's triangle mesh and the bridges' decks, and the wall on the rim keeps it
// on the ground; trees and rocks stand clear of the roads and have no colliders.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/common/figure_look.h"
#include "game/offroad/scene/offroad_build.h"
#include "kit/path/path_follower.h"
#include "kit/traffic/traffic_system.h"

namespace game::offroad {

namespace {

using engine::Color;
namespace shapes = engine::shapes;

constexpr float kRoadLift = 0.05f;  // the dirt ribbons float this far above the ground
constexpr float kDeckTop = 0.08f, kDeckThickness = 0.6f;
constexpr float kEdgeMargin = 30;  // no trees or rocks closer to the terrain's edge
// Where the segments a-b and c-d cross in the ground plane, if they do.
bool crossing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3& at) {
    float r_x = b.x - a.x, r_z = b.z - a.z, s_x = d.x - c.x, s_z = d.z - c.z;
    float denom = r_x * s_z - r_z * s_x;
    if (std::abs(denom) < 1e-6f) return false;
    float t = ((c.x - a.x) * s_z - (c.z - a.z) * s_x) / denom;
    float u = ((c.x - a.x) * r_z - (c.z - a.z) * r_x) / denom;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    at = {a.x + r_x * t, 0, a.z + r_z * t};
    return true;
}

engine::MeshLibrary& meshes(Build& b) {
    return b.e.system<engine::MeshLibrary>();
}
void add_mesh(Build& b, std::string name, engine::MeshData data) {
    meshes(b).add(std::move(name), std::make_shared<const engine::MeshData>(std::move(data)));
}

GameObject& holder(Build& b, GameObject& root, const char* name) {
    return make(b.e, name, &root);
}

engine::Material& material(GameObject& root, const std::string& name, Color color,
                           std::string texture = {}) {
    auto& m = make(root.engine(), name, &root).add_component<engine::Material>();
    m.name = name;
    m.color = color;
    m.main_texture = std::move(texture);
    return m;
}

// Clouds over a sky: how much of it they cover (0 none, 1 overcast) and their colour.
struct Clouds {
    float cover;
    Color color;
};

// Smooth value noise in [0, 1) over a lattice of `cells` across, tiling once round the horizon
// (u) and ending at the top and bottom (v).
class CloudNoise {
public:
    CloudNoise(unsigned seed, int cells)
        : cells_(cells), lattice_(std::size_t(cells * (cells + 1))) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(0, 1);
        for (float& v : lattice_) v = value(random);
    }
    float at(float u, float v) const {
        float x = u * float(cells_), y = v * float(cells_);
        int i = int(std::floor(x)), j = std::min(int(std::floor(y)), cells_ - 1);
        float fx = x - float(i), fy = y - float(j);
        auto s = [](float t) { return t * t * (3 - 2 * t); };
        auto node = [&](int a, int b) {
            return lattice_[std::size_t(b * cells_ + ((a % cells_) + cells_) % cells_)];
        };
        float top = node(i, j) + (node(i + 1, j) - node(i, j)) * s(fx);
        float bottom = node(i, j + 1) + (node(i + 1, j + 1) - node(i, j + 1)) * s(fx);
        return top + (bottom - top) * s(fy);
    }

private:
    int cells_;
    std::vector<float> lattice_;
};

// A sky picture wrapping once round the horizon (u) from the zenith (v = 0) to straight down
// (v = 1): a gradient from the zenith to the horizon colour, with clouds in a band above the
// horizon thinning overhead, so the sky's turn shows as clouds drifting by.
void sky_texture(Build& b, const std::string& name, Color zenith, Color horizon, Clouds clouds) {
    const int w = 256, h = 64;
    auto t = std::make_shared<engine::TextureData>(w, h);
    const CloudNoise coarse(31, 8), fine(32, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
            float k = std::min(1.0f, v * 1.4f);
            Color c{zenith.r + (horizon.r - zenith.r) * k, zenith.g + (horizon.g - zenith.g) * k,
                    zenith.b + (horizon.b - zenith.b) * k, 1};
            float height = std::max(0.0f, (0.5f - v) / 0.5f);  // 0 at the horizon, 1 overhead
            float band = v < 0.5f ? std::clamp(1 - std::abs(height - 0.3f) * 2.2f, 0.0f, 1.0f) : 0;
            float n = 0.65f * coarse.at(u, v * 2) + 0.35f * fine.at(u, v * 2);
            float cover = std::clamp((n - (1 - clouds.cover)) * 6, 0.0f, 1.0f) * band;
            t->set(x, y,
                   {c.r + (clouds.color.r - c.r) * cover, c.g + (clouds.color.g - c.g) * cover,
                    c.b + (clouds.color.b - c.b) * cover, 1});
        }
    b.e.system<engine::TextureLibrary>().add(name, std::move(t));
}

void skies(Build& b, GameObject& root) {
    struct Sky {
        const char* name;
        Color zenith, horizon;
        Clouds clouds;
    };
    // Clear morning, overcast dusk, hazy red, bright noon, dusty, dark storm, evening.
    const std::array<Sky, 7> kSkies = {{
        {"Sky_Morning",
         {0.35f, 0.6f, 0.95f, 1},
         {0.85f, 0.9f, 0.95f, 1},
         {0.45f, {1.15f, 1.15f, 1.15f, 1}}},
        {"Sky_Dusk",
         {0.2f, 0.22f, 0.3f, 1},
         {0.45f, 0.45f, 0.5f, 1},
         {0.7f, {0.6f, 0.6f, 0.66f, 1}}},
        {"Sky_Haze",
         {0.55f, 0.45f, 0.5f, 1},
         {0.85f, 0.7f, 0.6f, 1},
         {0.5f, {1.0f, 0.85f, 0.78f, 1}}},
        {"Sky_Noon",
         {0.25f, 0.55f, 0.95f, 1},
         {0.75f, 0.85f, 0.95f, 1},
         {0.38f, {1.2f, 1.2f, 1.2f, 1}}},
        {"Sky_Dust",
         {0.6f, 0.55f, 0.45f, 1},
         {0.9f, 0.8f, 0.6f, 1},
         {0.5f, {1.05f, 0.95f, 0.8f, 1}}},
        {"Sky_Storm",
         {0.15f, 0.16f, 0.2f, 1},
         {0.35f, 0.36f, 0.4f, 1},
         {0.8f, {0.45f, 0.46f, 0.5f, 1}}},
        {"Sky_Evening",
         {0.2f, 0.25f, 0.5f, 1},
         {0.95f, 0.6f, 0.35f, 1},
         {0.5f, {1.1f, 0.75f, 0.55f, 1}}},
    }};
    for (std::size_t k = 0; k < kSkies.size(); ++k) {
        std::string texture = "offroad_" + std::string(kSkies[k].name);
        sky_texture(b, texture, kSkies[k].zenith, kSkies[k].horizon, kSkies[k].clouds);
        engine::Material& m = material(root, indexed("skybox", int(k)), kSkies[k].horizon, texture);
        m.name = kSkies[k].name;
        m.set_float("_Rotation", 0);
        b.g.skybox.push_back(&m);
    }
}

// The dust puffs' blot: white, opaque in the middle and thinning smoothly to nothing at the
// rim, a little uneven.
void dust_texture(Build& b) {
    const int size = 32;
    auto t = std::make_shared<engine::TextureData>(size, size);
    std::mt19937 random(23);
    std::uniform_real_distribution<float> grain(0.8f, 1.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (float(x) + 0.5f) / float(size) * 2 - 1,
                  v = (float(y) + 0.5f) / float(size) * 2 - 1;
            float fall = std::max(0.0f, 1 - (u * u + v * v));
            t->set(x, y, {1, 1, 1, fall * fall * grain(random)});
        }
    t->repeat = false;
    b.e.system<engine::TextureLibrary>().add("dust_puff", std::move(t));
}

void palette(Build& b, GameObject& root) {
    Palette& p = b.palette;
    struct Entry {
        engine::Ref<engine::Material>* field;
        const char* name;
        Color color;
    };
    const std::array<Entry, 18> kPalette = {{
        {&p.terrain, "Terrain", {1, 1, 1, 1}},
        {&p.dirt, "Dirt", {0.62f, 0.48f, 0.32f, 1}},
        {&p.water, "Water", {0.2f, 0.45f, 0.6f, 0.85f}},
        {&p.wood, "Wood", {0.55f, 0.4f, 0.25f, 1}},
        {&p.foliage, "Foliage", {1, 1, 1, 1}},
        {&p.stone, "Stone", {1, 1, 1, 1}},
        {&p.marker, "Marker", {0.1f, 0.85f, 0.25f, 0.8f}},
        {&p.finish, "Finish", {1, 0.75f, 0.1f, 0.8f}},
        {&p.effect, "Effect", {1, 0.95f, 0.3f, 0.6f}},
        {&p.arrow, "Arrow", {1, 1, 0.2f, 0.9f}},
        {&p.booth, "Booth", {0.85f, 0.3f, 0.2f, 1}},
        {&p.figure, "Figure", {1, 1, 1, 1}},
        {&p.glass, "Glass", {0.55f, 0.75f, 0.85f, 0.6f}},
        {&p.tyre, "Tyre", {0.12f, 0.12f, 0.12f, 1}},
        {&p.lamp, "Lamp", {1, 0.95f, 0.7f, 1}},
        {&p.car, "Car", {0.2f, 0.5f, 0.3f, 1}},
        {&p.gate, "Gate", {0.95f, 0.95f, 0.95f, 1}},
        {&p.dust, "Dust", {0.82f, 0.72f, 0.58f, 0.75f}},
    }};
    for (const Entry& e : kPalette) *e.field = &material(root, e.name, e.color);
    dust_texture(b);
    p.dust->main_texture = "dust_puff";
}

// The lamp strips along the buses' roofs, flashing while Emission runs.
void strips(Build& b, GameObject& root) {
    engine::Material& strip = material(root, "light_strip", {1, 0.2f, 0.1f, 1});
    engine::Material& strip1 = material(root, "light_strip1", {0.1f, 0.4f, 1, 1});
    strip.enable_keyword("_EMISSION");
    strip1.enable_keyword("_EMISSION");
    b.g.light_strip = &strip;
    b.g.light_strip1 = &strip1;
}

void sun(Build& b) {
    GameObject& o = make(b.e, "lit", nullptr, {0, 300, 0}, Quat::euler(45, -35, 0));
    auto& light = o.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.color = {1, 0.96f, 0.88f, 1};
    light.intensity = 1;
    light.shadows = true;
    b.g.lit = &light;
}

// ---------------------------------------------------------------- terrain

Color ground_colour(float h, float river, float slope, const TerrainLayout& t) {
    const Color grass{0.33f, 0.52f, 0.22f, 1}, meadow{0.45f, 0.55f, 0.27f, 1};
    const Color rock{0.5f, 0.47f, 0.42f, 1}, sand{0.62f, 0.56f, 0.4f, 1};
    const Color bed{0.35f, 0.32f, 0.25f, 1};
    auto mix = [](Color a, Color c, float k) {
        return Color{a.r + (c.r - a.r) * k, a.g + (c.g - a.g) * k, a.b + (c.b - a.b) * k, 1};
    };
    if (h < -0.3f) return mix(sand, bed, smoothstep(-0.3f, -2.0f, h));
    if (river < kBank + t.road_width) return sand;
    Color c = mix(grass, meadow, smoothstep(5, 20, h));
    return mix(c, rock, smoothstep(0.45f, 0.8f, slope));
}

// The terrain draws in square tiles of grid cells, so the renderer leaves out those it does not
// see. From afar a tile draws every other grid line, a quarter of its faces; where it meets a
// nearer tile drawn whole, a skirt hangs from its edge below the finer edge's lowest point, so
// no crack opens between them.
constexpr int kTerrainTileCells = 34;
constexpr float kFarTerrainTile = 400;  // metres from the camera to a tile's centre
constexpr float kSkirtDepth = 1;        // metres below the finer edge's lowest point

void terrain(Build& b, GameObject& world) {
    const TerrainLayout& t = b.ground.terrain();
    const int cells = std::max(1, int(std::lround(t.size / t.cell)));
    const float step = t.size / float(cells), origin = -t.size / 2;
    auto collider = std::make_shared<engine::TriangleMesh>();
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float x = origin + step * float(i), z = origin + step * float(j);
            collider->vertices.push_back({x, b.ground.height(x, z), z});
        }
    auto at = [&](int i, int j) { return std::uint32_t(j * (cells + 1) + i); };
    auto point = [&](int i, int j) { return collider->vertices[at(i, j)]; };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            collider->indices.insert(collider->indices.end(),
                                     {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                      at(i + 1, j + 1), at(i + 1, j)});
    // Two triangles a cell between grid lines i0..i1 and j0..j1, counter-clockwise seen from
    // above, each of its own colour.
    auto cell = [&](shapes::MeshBuilder& m, int i0, int j0, int i1, int j1) {
        const Vec3 corners[2][3] = {{point(i0, j0), point(i0, j1), point(i1, j1)},
                                    {point(i0, j0), point(i1, j1), point(i1, j0)}};
        for (const auto& [a, c, d] : corners) {
            Vec3 mid = (a + c + d) * (1.0f / 3);
            Vec3 n = cross(c - a, d - a).normalized();
            m.triangle(
                a, c, d,
                ground_colour(mid.y, b.ground.river_distance(mid.x, mid.z), 1 - std::abs(n.y), t));
        }
    };
    GameObject& o = holder(b, world, "Terrain");
    o.add_component<engine::MeshCollider>().set_mesh(collider);
    int tile_no = 0;
    for (int tj = 0; tj * kTerrainTileCells < cells; ++tj)
        for (int ti = 0; ti * kTerrainTileCells < cells; ++ti) {
            const int i0 = ti * kTerrainTileCells, j0 = tj * kTerrainTileCells;
            const int i1 = std::min(cells, i0 + kTerrainTileCells);
            const int j1 = std::min(cells, j0 + kTerrainTileCells);
            shapes::MeshBuilder near, far;
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i) cell(near, i, j, i + 1, j + 1);
            // Every other grid line, and the tile's last one.
            auto coarse = [](int from, int to) {
                std::vector<int> lines;
                for (int k = from; k < to; k += 2) lines.push_back(k);
                lines.push_back(to);
                return lines;
            };
            const std::vector<int> xs = coarse(i0, i1), zs = coarse(j0, j1);
            for (std::size_t j = 0; j + 1 < zs.size(); ++j)
                for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                    cell(far, xs[i], zs[j], xs[i + 1], zs[j + 1]);
            // A skirt along each edge inside the terrain, facing out of the tile: from each
            // coarse segment down below the fine grid points it spans.
            auto skirt = [&](bool along_x, int fixed, const std::vector<int>& lines, Vec3 out) {
                for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
                    auto fine = [&](int n) { return along_x ? point(n, fixed) : point(fixed, n); };
                    float low = 1e30f;
                    for (int n = lines[k]; n <= lines[k + 1]; ++n) low = std::min(low, fine(n).y);
                    Vec3 p = fine(lines[k]), q = fine(lines[k + 1]);
                    Vec3 pb{p.x, low - kSkirtDepth, p.z}, qb{q.x, low - kSkirtDepth, q.z};
                    Vec3 a = p, c = qb, d = pb, e = q;
                    if (dot(cross(e - a, c - a), out) < 0) std::swap(e, d);
                    Vec3 mid = (p + q) * 0.5f;
                    far.quad(a, e, c, d,
                             ground_colour(mid.y, b.ground.river_distance(mid.x, mid.z), 0, t));
                }
            };
            if (j0 > 0) skirt(true, j0, xs, {0, 0, -1});
            if (j1 < cells) skirt(true, j1, xs, {0, 0, 1});
            if (i0 > 0) skirt(false, i0, zs, {-1, 0, 0});
            if (i1 < cells) skirt(false, i1, zs, {1, 0, 0});
            const std::string name = "offroad_terrain_" + std::to_string(tile_no++);
            add_mesh(b, name, near.take());
            add_mesh(b, name + "_far", far.take());
            auto& r = draw(make(b.e, "Tile", &o), name, b.palette.terrain);
            // The ground only receives shadows: the sun stands high enough that its hills shade
            // none of the view.
            r.cast_shadows = false;
            r.distance_levels = {{kFarTerrainTile, name + "_far"}};
        }
}

// A stone wall along the rim's crest on all four sides, solid, so a bus driven at the edge of
// the world stays on it.
void rim_wall(Build& b, GameObject& world) {
    const float size = b.ground.terrain().size, half = size / 2;
    const float centre = half - kWallThickness / 2;
    // From below the crest (the ground dips between the grid's points) to above it.
    const float bottom = kRimHeight - 2, top = kRimHeight + kWallHeight;
    GameObject& root = holder(b, world, "RimWall");
    shapes::MeshBuilder look;
    for (int side = 0; side < 4; ++side) {
        const float sign = side % 2 == 0 ? 1.0f : -1.0f;
        const bool along_z = side < 2;
        const Vec3 at = along_z ? Vec3{sign * centre, (bottom + top) / 2, 0}
                                : Vec3{0, (bottom + top) / 2, sign * centre};
        const Vec3 extent = along_z ? Vec3{kWallThickness, top - bottom, size}
                                    : Vec3{size, top - bottom, kWallThickness};
        box(make(b.e, "Wall", &root, at), extent);
        look.append(shapes::box(extent), at);
    }
    add_mesh(b, "offroad_rim_wall", look.take());
    draw(root, "offroad_rim_wall", b.palette.stone);
}

void roads(Build& b, GameObject& world) {
    shapes::MeshBuilder look;
    for (const std::vector<Vec3>& road : b.ground.roads())
        look.append(shapes::ribbon(road, b.ground.terrain().road_width, kRoadLift));
    if (look.empty()) return;
    add_mesh(b, "offroad_roads", look.take());
    draw(holder(b, world, "Roads"), "offroad_roads", b.palette.dirt);
}

void river(Build& b, GameObject& world) {
    shapes::MeshBuilder look;
    for (const RiverLayout& r : b.map.rivers) {
        float level = -r.depth * kWaterFraction;
        // The water reaches up the banks to where the bed rises above its surface.
        float reach = r.width / 2 + kBank * 0.56f;
        look.append(shapes::ribbon(r.points, 2 * reach, level));
    }
    if (look.empty()) return;
    add_mesh(b, "offroad_water", look.take());
    draw(holder(b, world, "River"), "offroad_water", b.palette.water);
}

// A deck over the river wherever a road crosses it, railings on both sides and piers into the
// water; the decks are solid, the rest is looks.
void bridges(Build& b, GameObject& world) {
    const float road = b.ground.terrain().road_width;
    GameObject& root = holder(b, world, "Bridges");
    shapes::MeshBuilder look;
    std::vector<Vec3> built;
    for (const std::vector<Vec3>& line : b.ground.roads())
        for (std::size_t i = 1; i < line.size(); ++i)
            for (const RiverLayout& r : b.map.rivers)
                for (std::size_t k = 1; k < r.points.size(); ++k) {
                    Vec3 at;
                    if (!crossing(line[i - 1], line[i], r.points[k - 1], r.points[k], at)) continue;
                    bool twice = std::any_of(built.begin(), built.end(),
                                             [&](Vec3 p) { return distance(p, at) < 5; });
                    if (twice) continue;
                    built.push_back(at);
                    Vec3 along = (line[i] - line[i - 1]).normalized();
                    Vec3 flow = (r.points[k] - r.points[k - 1]).normalized();
                    float sine = std::max(0.3f, std::abs(along.x * flow.z - along.z * flow.x));
                    float length = (r.width + 2 * kBank) / sine + 6;
                    float width = road + 2;
                    Quat turn = facing(along);
                    GameObject& deck = make(b.e, "Bridge", &root, at, turn);
                    box(deck, {width, kDeckThickness, length}, {0, -kDeckThickness / 2, 0});
                    look.append(shapes::box({width, kDeckThickness, length}),
                                at + Vec3{0, kDeckTop - kDeckThickness / 2, 0}, turn);
                    for (float side : {-1.0f, 1.0f}) {
                        Vec3 rail = at + turn * Vec3{side * (width / 2 - 0.15f), 0.6f, 0};
                        look.append(shapes::box({0.3f, 0.25f, length}), rail, turn);
                        for (float z = -length / 2 + 1; z <= length / 2 - 1; z += 4) {
                            Vec3 post = at + turn * Vec3{side * (width / 2 - 0.15f), 0.3f, z};
                            look.append(shapes::box({0.2f, 0.6f, 0.2f}), post, turn);
                        }
                        Vec3 pier = at + turn * Vec3{side * (width / 2 - 1), -r.depth / 2, 0};
                        look.append(shapes::box({1, r.depth, 1}), pier, turn);
                    }
                }
    if (look.empty()) return;
    add_mesh(b, "offroad_bridges", look.take());
    draw(root, "offroad_bridges", b.palette.wood);
}

// Spots clear of roads, water and the edge, drawn from the seed.
std::vector<Vec3> scatter_spots(const Build& b, const ScatterLayout& s) {
    const TerrainLayout& t = b.ground.terrain();
    std::mt19937 random(s.seed);
    std::uniform_real_distribution<float> coordinate(-t.size / 2 + kEdgeMargin,
                                                     t.size / 2 - kEdgeMargin);
    std::vector<Vec3> out;
    for (int attempt = 0; attempt < s.count * 4 && int(out.size()) < s.count; ++attempt) {
        float x = coordinate(random), z = coordinate(random);
        if (b.ground.road_distance(x, z) < t.road_width / 2 + s.clearance) continue;
        if (b.ground.river_distance(x, z) < kBank + s.clearance) continue;
        out.push_back({x, b.ground.height(x, z), z});
    }
    return out;
}

// Trees draw in square tiles, so the renderer leaves out those it does not see, and a tile
// seen from afar draws its trees with fewer faces.
constexpr float kTreeTile = 250;     // metres
constexpr float kFarTreeTile = 180;  // metres from the camera to a tile's centre

void trees(Build& b, GameObject& world) {
    if (!b.map.trees) return;
    std::mt19937 random(b.map.trees->seed + 1);
    std::uniform_real_distribution<float> unit(0, 1);
    const Color bark{0.4f, 0.28f, 0.18f, 1};
    const engine::MeshData trunk = shapes::cylinder(0.3f, 3, 6, bark);
    const engine::MeshData far_trunk = shapes::cylinder(0.3f, 3, 3, bark);
    struct Tile {
        shapes::MeshBuilder near, far;
    };
    std::map<std::pair<int, int>, Tile> tiles;
    for (Vec3 p : scatter_spots(b, *b.map.trees)) {
        float size = 0.7f + 0.8f * unit(random);
        Color leaves{0.15f + 0.15f * unit(random), 0.38f + 0.2f * unit(random), 0.15f, 1};
        Tile& tile = tiles[{int(std::floor(p.x / kTreeTile)), int(std::floor(p.z / kTreeTile))}];
        Vec3 trunk_at = p + Vec3{0, 1.5f * size, 0};
        tile.near.append(trunk, trunk_at, {}, {size, size, size});
        tile.far.append(far_trunk, trunk_at, {}, {size, size, size});
        bool pine = unit(random) < 0.5f;
        auto crown = [&](bool far) {
            return pine ? shapes::cylinder(2.2f, 6, far ? 4 : 6, leaves)
                        : shapes::sphere(2.6f, far ? 3 : 4, far ? 5 : 7, leaves);
        };
        Vec3 crown_scale = pine ? Vec3{size, size, size} : Vec3{size, 1.2f * size, size};
        Vec3 crown_at = p + Vec3{0, (pine ? 5.5f : 5) * size, 0};
        Quat turn = Quat::euler(0, 360 * unit(random), 0);
        tile.near.append(crown(false), crown_at, turn, crown_scale);
        tile.far.append(crown(true), crown_at, turn, crown_scale);
    }
    if (tiles.empty()) return;
    GameObject& root = holder(b, world, "Trees");
    int i = 0;
    for (auto& [at, tile] : tiles) {
        std::string name = "offroad_trees_" + std::to_string(i++), far = name + "_far";
        add_mesh(b, name, tile.near.take());
        add_mesh(b, far, tile.far.take());
        draw(make(b.e, "Tile", &root), name, b.palette.foliage).distance_levels = {
            {kFarTreeTile, far}};
    }
}

void rocks(Build& b, GameObject& world) {
    if (!b.map.rocks) return;
    std::mt19937 random(b.map.rocks->seed + 1);
    std::uniform_real_distribution<float> unit(0, 1);
    shapes::MeshBuilder look;
    for (Vec3 p : scatter_spots(b, *b.map.rocks)) {
        float g = 0.42f + 0.15f * unit(random);
        Vec3 size{1.2f + 2 * unit(random), 0.7f + 1.2f * unit(random), 1 + 2 * unit(random)};
        look.append(shapes::sphere(1, 3, 5, {g, g * 0.97f, g * 0.92f, 1}), p,
                    Quat::euler(0, 360 * unit(random), 0), size);
    }
    if (look.empty()) return;
    add_mesh(b, "offroad_rocks", look.take());
    draw(holder(b, world, "Rocks"), "offroad_rocks", b.palette.stone);
}

void traffic(Build& b) {
    GameObject& root = make(b.e, "Traffic");
    auto& system = root.add_component<kit::TrafficSystem>();
    for (const TrafficLayout& lane : b.map.traffic) {
        int id = system.add_lane(lane.points, lane.speed_kmh);
        float length = 0;
        for (std::size_t i = 0; i < lane.points.size(); ++i)
            length += distance(lane.points[i], lane.points[(i + 1) % lane.points.size()]);
        for (int k = 0; k < lane.cars; ++k)
            draw(system.add_car(id, length * float(k) / float(std::max(1, lane.cars))),
                 "offroad_car", b.palette.car);
    }
    b.g.Traffic = &root;
}

// A puff of dust, 1 m across: three crossed cards, each seen from both sides, showing a soft
// round blot, so it reads as a cloud from any side.
engine::MeshData dust_puff() {
    shapes::MeshBuilder m;
    const Color white{1, 1, 1, 1};
    const float r = 0.5f;
    using Uv = shapes::MeshBuilder::Uv;
    auto card = [&](Vec3 across, Vec3 up) {
        Vec3 a = -across - up, b = across - up, c = across + up, d = up - across;
        m.quad(a, b, c, d, white, 0, Uv{0, 1}, Uv{1, 1}, Uv{1, 0}, Uv{0, 0});
        m.quad(b, a, d, c, white, 0, Uv{1, 1}, Uv{0, 1}, Uv{0, 0}, Uv{1, 0});
    };
    card({r, 0, 0}, {0, r, 0});
    card({0, 0, r}, {0, r, 0});
    card({r, 0, 0}, {0, 0, r});
    return m.take();
}

// The props that are drawn many times: markers, arrows, gates, booths, figures, the car.
void prop_meshes(Build& b) {
    add_mesh(b, "offroad_marker", shapes::box({8, 0.1f, 14}));
    {
        shapes::MeshBuilder arrow;
        arrow.triangle({-1.5f, 0.2f, -1}, {0, 0.2f, 1.5f}, {1.5f, 0.2f, -1}, {1, 1, 1, 1});
        arrow.quad({-0.6f, 0.2f, -3}, {-0.6f, 0.2f, -1}, {0.6f, 0.2f, -1}, {0.6f, 0.2f, -3},
                   {1, 1, 1, 1});
        add_mesh(b, "offroad_arrow", arrow.take());
    }
    {
        shapes::MeshBuilder gate;
        const float road = b.ground.terrain().road_width;
        for (float side : {-1.0f, 1.0f})
            gate.append(shapes::box({kGatePostWidth, 5, kGatePostWidth}),
                        {side * (road / 2 + kGatePostOut), 2.5f, 0});
        gate.append(shapes::box({road + 1.5f, 1, 0.4f}, {0.9f, 0.2f, 0.15f, 1}), {0, 5, 0});
        add_mesh(b, "offroad_gate", gate.take());
    }
    add_mesh(b, "offroad_glow", shapes::cylinder(3, 0.2f, 12));
    look::add_figure_meshes(meshes(b));
    {
        shapes::MeshBuilder car;
        car.append(shapes::box({1.8f, 1, 4.2f}), {0, 0.8f, 0});
        car.append(shapes::box({1.6f, 0.7f, 2.2f}, {0.7f, 0.8f, 0.9f, 1}), {0, 1.6f, -0.2f});
        add_mesh(b, "offroad_car", car.take());
    }
    add_mesh(b, "offroad_booth", shapes::box({3, 3, 3}));
    add_mesh(b, "dust_puff", dust_puff());
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

Quat facing(Vec3 forward) {
    return Quat::look_rotation(forward);
}

Vec3 right_of(Vec3 forward) {
    return facing(forward) * Vec3{1, 0, 0};
}

GameObject& walker(Build& b, std::string name, GameObject& parent, Vec3 at, Quat rotation,
                   bool hide_at_end) {
    GameObject& o = make(b.e, std::move(name), &parent, at, rotation);
    engine::AnimatorClips clips;
    clips.parameters = {"Move"};
    o.add_component<engine::Animator>().set_clips(clips);
    auto& follower = o.add_component<kit::PathFollower>();
    follower.at_end = hide_at_end ? kit::PathEnd::hide : kit::PathEnd::stay;
    follower.set_enabled(false);
    // The clothes follow from the name, so a walker looks the same in every build.
    unsigned mix = 0;
    for (char c : o.name()) mix = mix * 31 + unsigned(c);
    look::dress_figure(o, int(mix % 97), b.palette.figure);
    return o;
}

void build_world(Build& b) {
    GameObject& materials = make(b.e, "Materials");
    skies(b, materials);
    palette(b, materials);
    strips(b, materials);
    sun(b);
    prop_meshes(b);
    GameObject& world = make(b.e, "World");
    terrain(b, world);
    rim_wall(b, world);
    roads(b, world);
    river(b, world);
    bridges(b, world);
    trees(b, world);
    rocks(b, world);
    traffic(b);

    engine::RenderSettings& rs = b.e.system<engine::Renderer>().settings();
    rs.skybox = b.g.skybox.front();
    rs.fog = true;
    rs.fog_color = {0.7f, 0.72f, 0.75f, 1};
    rs.fog_density = 0.002f;
    rs.ambient_sky_color = {0.75f, 0.75f, 0.72f, 1};
    rs.ambient_intensity = 1;
}

}  // namespace game::offroad
