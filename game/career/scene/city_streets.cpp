// The street plan of the city map and the static meshes merged from it. Streets run along every
// grid line and the ring; they cross at squares that carry no markings; the blocks between them
// are pavement slabs with kerbs, and the buildings stand on the blocks inside their margin.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "game/career/scene/city_look.h"

namespace game::look {

namespace {

using engine::Quat;
namespace shapes = engine::shapes;

// A street line: where it runs (x = at or z = at) and its width.
struct Line {
    float at, width;
};

std::vector<Line> street_lines(const city::CityMap& map) {
    std::vector<Line> out;
    if (map.grid)
        for (float at : map.grid->lines) out.push_back({at, map.grid->street_width});
    if (map.ring) {
        out.push_back({-map.ring->at, map.ring->width});
        out.push_back({map.ring->at, map.ring->width});
    }
    std::sort(out.begin(), out.end(), [](Line a, Line b) { return a.at < b.at; });
    return out;
}

// Facade tiling: one window bay about 3.2 m wide, one storey about 3.5 m high, so a wall holds
// whole bays and storeys.
constexpr float kBay = 3.2f, kStorey = 3.5f;
constexpr float kParapet = 0.5f;

constexpr std::array<Color, 8> kWalls = {{
    {0.93f, 0.86f, 0.72f},
    {0.85f, 0.55f, 0.45f},
    {0.72f, 0.8f, 0.88f},
    {0.95f, 0.93f, 0.88f},
    {0.7f, 0.78f, 0.62f},
    {0.9f, 0.72f, 0.5f},
    {0.78f, 0.72f, 0.82f},
    {0.62f, 0.64f, 0.68f},
}};

float area_length(const Stretch& s) {
    return s.along_x ? s.area.x1 - s.area.x0 : s.area.z1 - s.area.z0;
}

// A point of a stretch: `along` metres from its start, `across` from its centre line (+ to the
// +x or +z side of the line).
Vec3 on_stretch(const Stretch& s, float along, float across, float y) {
    float cx = (s.area.x0 + s.area.x1) / 2, cz = (s.area.z0 + s.area.z1) / 2;
    if (s.along_x) return {s.area.x0 + along, y, cz + across};
    return {cx + across, y, s.area.z0 + along};
}

float stretch_width(const Stretch& s) {
    return s.along_x ? s.area.z1 - s.area.z0 : s.area.x1 - s.area.x0;
}

// A flat rectangle on a stretch, `along0..along1` by `across0..across1`, facing up.
void strip(MeshBuilder& m, const Stretch& s, float along0, float along1, float across0,
           float across1, float y, Color color, int submesh) {
    Vec3 a = on_stretch(s, along0, across0, y), b = on_stretch(s, along1, across0, y);
    Vec3 c = on_stretch(s, along1, across1, y), d = on_stretch(s, along0, across1, y);
    // Counter-clockwise from above whichever way the stretch runs.
    if (cross(b - a, c - a).y < 0) std::swap(b, d);
    m.quad(a, b, c, d, color, submesh, {a.x / 4, a.z / 4}, {b.x / 4, b.z / 4}, {c.x / 4, c.z / 4},
           {d.x / 4, d.z / 4});
}

void ground_rect(MeshBuilder& m, const Area& r, float y, float tile, Color color, int submesh) {
    m.quad({r.x0, y, r.z0}, {r.x0, y, r.z1}, {r.x1, y, r.z1}, {r.x1, y, r.z0}, color, submesh,
           {r.x0 / tile, r.z0 / tile}, {r.x0 / tile, r.z1 / tile}, {r.x1 / tile, r.z1 / tile},
           {r.x1 / tile, r.z0 / tile});
}

// A vertical wall from (x0, z0) to (x1, z1), facing to the right of that direction, tiled with
// whole bays across and `storeys` storeys up to v = 0; the texture's v is `top` at y1.
void facade_wall(MeshBuilder& m, Vec3 from, Vec3 to, float y0, float y1, float storeys, float top,
                 Color color, int submesh) {
    float length = distance(from, to);
    float bays = std::max(1.0f, std::round(length / kBay));
    Vec3 a{from.x, y0, from.z}, b{to.x, y0, to.z}, c{to.x, y1, to.z}, d{from.x, y1, from.z};
    m.quad(a, b, c, d, color, submesh, {0, storeys}, {bays, storeys}, {bays, top}, {0, top});
}

// Four facade walls round a box from lo to hi, outward, rising a parapet above its roof.
void facade_box(MeshBuilder& m, Vec3 lo, Vec3 hi, Color color) {
    float storeys = std::max(1.0f, std::round((hi.y - lo.y) / kStorey));
    float parapet = kParapet * storeys / (hi.y - lo.y);  // in storeys
    hi.y += kParapet;
    const std::array<Vec3, 4> c = {
        {{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {lo.x, 0, hi.z}}};
    // Going round clockwise seen from above puts the outside on the right.
    for (int i = 0; i < 4; ++i) {
        Vec3 from = c[std::size_t((4 - i) % 4)], to = c[std::size_t((3 - i + 4) % 4)];
        facade_wall(m, from, to, lo.y, hi.y, storeys, -parapet, color, 0);
    }
}

void roof(MeshBuilder& m, Vec3 lo, Vec3 hi, Color color) {
    float y = hi.y;
    m.quad({lo.x, y, lo.z}, {lo.x, y, hi.z}, {hi.x, y, hi.z}, {hi.x, y, lo.z}, color, 1);
}

// An upright cone standing on its base.
MeshData cone(float radius, float height, int sides, Color color) {
    MeshBuilder m;
    const Vec3 apex{0, height, 0}, centre{};
    for (int s = 0; s < sides; ++s) {
        float a0 = 2 * std::numbers::pi_v<float> * float(s) / float(sides);
        float a1 = 2 * std::numbers::pi_v<float> * float(s + 1) / float(sides);
        Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
        Vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        m.triangle(p0, apex, p1, color);
        m.triangle(p0, p1, centre, color);
    }
    return m.take();
}

// A tree's trunk, and its crown: a cone for a conifer (a small pick), else a flattened ball.
constexpr float kTrunkRadius = 0.16f, kTrunkHeight = 2.4f, kConeFoot = 1.8f, kBallFlat = 0.85f;
float tree_size(float pick) {
    return 0.8f + 0.4f * pick;
}
bool conifer(float pick) {
    return pick < 0.3f;
}
float cone_radius(float pick) {
    return 1.6f * tree_size(pick);
}
float cone_height(float pick) {
    return 4.5f * tree_size(pick);
}
float ball_radius(float pick) {
    return 1.8f * tree_size(pick);
}
float ball_centre(float pick) {
    return 3.4f * tree_size(pick) + 0.6f;
}

void tree(MeshBuilder& m, Vec3 at, float pick) {
    const Color trunk{0.45f, 0.3f, 0.18f};
    const std::array<Color, 3> leaves = {
        {{0.3f, 0.6f, 0.25f}, {0.22f, 0.5f, 0.2f}, {0.45f, 0.65f, 0.22f}}};
    Color crown = leaves[std::size_t(pick * 3) % 3];
    m.append(shapes::cylinder(kTrunkRadius, kTrunkHeight, 4, trunk),
             at + Vec3{0, kTrunkHeight / 2, 0});
    if (conifer(pick)) {
        m.append(cone(cone_radius(pick), cone_height(pick), 5, crown), at + Vec3{0, kConeFoot, 0},
                 Quat::euler(0, pick * 360, 0));
    } else {
        m.append(shapes::sphere(ball_radius(pick), 2, 6, crown), at + Vec3{0, ball_centre(pick), 0},
                 Quat::euler(0, pick * 360, 0), {1, kBallFlat, 1});
    }
}

constexpr float kLampHeight = 6.2f, kLampArm = 1.4f, kLampPost = 0.09f;
constexpr float kLampHead = 5.95f;  // the underside of the lamp's head, above the road's level

// The lamp's head and arm: one block from the post to over the road.
std::pair<Vec3, Vec3> lamp_head(const LampPost& post) {
    const Vec3 at = post.foot, tip = at + post.toward_road * kLampArm;
    return {{std::min(at.x, tip.x) - 0.25f, kLampHead, std::min(at.z, tip.z) - 0.25f},
            {std::max(at.x, tip.x) + 0.25f, kLampHead + 0.25f, std::max(at.z, tip.z) + 0.25f}};
}

// A street lamp on the pavement, its arm reaching over the road.
void street_lamp(MeshBuilder& m, const LampPost& post) {
    const Color pole{0.3f, 0.32f, 0.35f}, head{0.9f, 0.88f, 0.8f};
    m.append(shapes::cylinder(kLampPost, kLampHeight, 4, pole),
             post.foot + Vec3{0, kLampHeight / 2, 0});
    auto [lo, hi] = lamp_head(post);
    block(m, lo, hi, head);
}

bool on_a_block(const StreetPlan& plan, Vec3 p) {
    for (const Area& b : plan.blocks)
        if (b.contains(p.x, p.z)) return true;
    return false;
}

bool in_any(const std::vector<Area>& areas, float x, float z) {
    return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.contains(x, z); });
}

// A pavement verge round the ring's outside, broken where an apron leads off it, and trees
// scattered on the grass beyond, clear of the rough track and the toll plaza.
void verges_and_park(const city::CityMap& map, StreetPlan& plan) {
    const float e = map.ring->at + map.ring->width / 2, w = 5;
    std::vector<Area> sides = {{-e - w, e, e + w, e + w},
                               {-e - w, -e - w, e + w, -e},
                               {e, -e, e + w, e},
                               {-e - w, -e, -e, e}};
    for (const Area& side : sides) {
        std::vector<Area> pieces = {side};
        for (const Area& apron : plan.aprons) {
            std::vector<Area> kept;
            for (const Area& p : pieces) {
                if (!p.overlaps(apron)) {
                    kept.push_back(p);
                    continue;
                }
                bool along_z = p.z1 - p.z0 > p.x1 - p.x0;
                if (along_z) {
                    if (apron.z0 > p.z0) kept.push_back({p.x0, p.z0, p.x1, apron.z0});
                    if (apron.z1 < p.z1) kept.push_back({p.x0, apron.z1, p.x1, p.z1});
                } else {
                    if (apron.x0 > p.x0) kept.push_back({p.x0, p.z0, apron.x0, p.z1});
                    if (apron.x1 < p.x1) kept.push_back({apron.x1, p.z0, p.x1, p.z1});
                }
            }
            pieces = kept;
        }
        plan.verges.insert(plan.verges.end(), pieces.begin(), pieces.end());
    }
    if (!map.ground) return;
    const float edge = map.ground->size / 2 - 20, inner = e + w + 12;
    std::vector<Area> keep_clear;
    if (map.rough_track)
        keep_clear.push_back({map.rough_track->min.x - 15, map.rough_track->min.z - 15,
                              map.rough_track->max.x + 15, map.rough_track->max.z + 15});
    if (map.toll_plaza) {
        Vec3 t = map.toll_plaza->position;
        keep_clear.push_back({t.x - 40, t.z - 40, t.x + 40, t.z + 40});
    }
    for (int k = 0; k < 600 && edge > inner; ++k) {
        float x = -edge + 2 * edge * hash01(101, k), z = -edge + 2 * edge * hash01(102, k);
        if (std::max(std::abs(x), std::abs(z)) < inner || in_any(keep_clear, x, z)) continue;
        plan.park_trees.push_back({x, 0, z});
    }
}

}  // namespace

StreetPlan plan_streets(const city::CityMap& map) {
    StreetPlan plan;
    const std::vector<Line> lines = street_lines(map);
    if (lines.size() < 2) return plan;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const Line &x = lines[i], &z = lines[j];
            plan.crossings.push_back(
                {x.at - x.width / 2, z.at - z.width / 2, x.at + x.width / 2, z.at + z.width / 2});
            if (j + 1 < lines.size()) {
                const Line& next = lines[j + 1];
                float z0 = z.at + z.width / 2, z1 = next.at - next.width / 2;
                plan.stretches.push_back(
                    {{x.at - x.width / 2, z0, x.at + x.width / 2, z1}, false});  // along z
                plan.stretches.push_back(
                    {{z0, x.at - x.width / 2, z1, x.at + x.width / 2}, true});  // along x
            }
            if (i + 1 < lines.size() && j + 1 < lines.size()) {
                const Line &x1 = lines[i + 1], &z1 = lines[j + 1];
                plan.blocks.push_back({x.at + x.width / 2, z.at + z.width / 2, x1.at - x1.width / 2,
                                       z1.at - z1.width / 2});
            }
        }
    if (map.ring && map.rough_track) {
        // Asphalt from the ring's outer edge to a track that starts a few metres beyond it.
        const float edge = map.ring->at + map.ring->width / 2, reach = 10;
        const city::RoughTrackLayout& t = *map.rough_track;
        if (t.min.x > edge && t.min.x - edge < reach)
            plan.aprons.push_back({edge, t.min.z, t.min.x, t.max.z});
        if (t.max.x < -edge && -edge - t.max.x < reach)
            plan.aprons.push_back({t.max.x, t.min.z, -edge, t.max.z});
        if (t.min.z > edge && t.min.z - edge < reach)
            plan.aprons.push_back({t.min.x, edge, t.max.x, t.min.z});
        if (t.max.z < -edge && -edge - t.max.z < reach)
            plan.aprons.push_back({t.min.x, t.max.z, t.max.x, -edge});
    }
    if (map.ring) verges_and_park(map, plan);
    if (!map.buildings || !map.grid) return plan;
    const city::BuildingLayout& layout = *map.buildings;
    const float margin = map.grid->block_margin, gap = 4;
    const int n = layout.per_block;
    for (std::size_t i = 1; i < lines.size(); ++i)
        for (std::size_t j = 1; j < lines.size(); ++j) {
            const Area& b = plan.blocks[(i - 1) * (lines.size() - 1) + (j - 1)];
            float x0 = b.x0 + margin, x1 = b.x1 - margin, z0 = b.z0 + margin, z1 = b.z1 - margin;
            float cell_x = (x1 - x0) / float(n), cell_z = (z1 - z0) / float(n);
            if (n <= 0 || cell_x <= gap || cell_z <= gap) continue;
            for (int k = 0; k < n * n; ++k) {
                float h = layout.min_height + (layout.max_height - layout.min_height) *
                                                  hash01(layout.seed, int(i), int(j), k);
                Vec3 at{x0 + cell_x * (float(k % n) + 0.5f), 0,
                        z0 + cell_z * (float(k / n) + 0.5f)};
                float pick = hash01(layout.seed + 1, int(i), int(j), k);
                plan.buildings.push_back({at,
                                          {cell_x - gap, h, cell_z - gap},
                                          kWalls[std::size_t(pick * float(kWalls.size()))],
                                          hash01(layout.seed + 2, int(i), int(j), k) < 0.35f});
            }
        }
    return plan;
}

MeshData road_mesh(const StreetPlan& plan) {
    MeshBuilder m;
    const Color asphalt{1, 1, 1}, paint{1, 1, 1};
    for (const Stretch& s : plan.stretches) ground_rect(m, s.area, kRoadTop, 8, asphalt, 0);
    for (const Area& c : plan.crossings) ground_rect(m, c, kRoadTop, 8, asphalt, 0);
    for (const Area& a : plan.aprons) ground_rect(m, a, kRoadTop, 8, asphalt, 0);
    const float line = 0.15f, dash = 3, gap = 6, zebra = 3, bar = 0.5f;
    for (const Stretch& s : plan.stretches) {
        float length = area_length(s), half = stretch_width(s) / 2;
        if (length <= 2 * (zebra + 2)) continue;
        float start = zebra + 2, end = length - zebra - 2;
        // Solid edge lines and the dashed centre line between the crossings.
        for (float side : {-1.0f, 1.0f}) {
            float across = side * (half - 0.5f);
            strip(m, s, start, end, across - line / 2, across + line / 2, kMarkingTop, paint, 1);
        }
        for (float at = start; at + dash <= end; at += dash + gap)
            strip(m, s, at, at + dash, -line, line, kMarkingTop, paint, 1);
        // A zebra crossing at each end.
        for (float from : {1.0f, length - 1 - zebra})
            for (float across = -half + 1; across + bar <= half - 1; across += 2 * bar)
                strip(m, s, from, from + zebra, across, across + bar, kMarkingTop, paint, 1);
    }
    return m.take();
}

MeshData pavement_mesh(const StreetPlan& plan) {
    MeshBuilder m;
    const Color top{0.9f, 0.88f, 0.84f}, kerb{0.75f, 0.75f, 0.74f};
    const float y = kPavementTop;
    std::vector<Area> slabs = plan.blocks;
    slabs.insert(slabs.end(), plan.verges.begin(), plan.verges.end());
    for (const Area& b : slabs) {
        ground_rect(m, b, y, 2, top, 0);
        const std::array<Vec3, 4> c = {
            {{b.x0, 0, b.z0}, {b.x1, 0, b.z0}, {b.x1, 0, b.z1}, {b.x0, 0, b.z1}}};
        for (int i = 0; i < 4; ++i) {
            // Counter-clockwise corners from above: the outside is to the right going backwards.
            Vec3 from = c[std::size_t((i + 1) % 4)], to = c[std::size_t(i)];
            float length = distance(from, to);
            m.quad(from, to, to + Vec3{0, y, 0}, from + Vec3{0, y, 0}, kerb, 0, {0, 0.05f},
                   {length / 2, 0.05f}, {length / 2, 0}, {0, 0});
        }
    }
    return m.take();
}

MeshData building_mesh(const StreetPlan& plan) {
    MeshBuilder m;
    const Color roof_colour{0.55f, 0.55f, 0.56f};
    for (const Building& b : plan.buildings) {
        Vec3 lo = b.centre - Vec3{b.size.x / 2, 0, b.size.z / 2};
        Vec3 hi = b.centre + Vec3{b.size.x / 2, b.size.y, b.size.z / 2};
        facade_box(m, lo, hi, b.wall);
        roof(m, lo, hi, roof_colour);
        if (b.tier) {
            // A smaller block of two storeys set back on the roof.
            Vec3 inset{b.size.x * 0.2f, 0, b.size.z * 0.2f};
            Vec3 tlo = lo + inset, thi = hi - inset;
            tlo.y = hi.y;
            thi.y = hi.y + 2 * kStorey;
            facade_box(m, tlo, thi, b.wall);
            roof(m, tlo, thi, roof_colour);
        } else {
            // A plant room.
            Vec3 c = b.centre + Vec3{b.size.x * 0.15f, b.size.y, -b.size.z * 0.1f};
            block(m, c - Vec3{1.5f, 0, 1.2f}, c + Vec3{1.5f, 1.8f, 1.2f}, {0.7f, 0.7f, 0.72f}, 1);
        }
    }
    return m.take();
}

Vec3 LampPost::head() const {
    Vec3 tip = foot + toward_road * kLampArm;
    return {tip.x, kLampHead, tip.z};
}

constexpr float kStretchEnds = 9;  // metres at each end of a stretch without trees or lamps

// Whether that side of a stretch has a pavement (the ring's outer side has none).
bool paved_side(const StreetPlan& plan, const Stretch& s, float side) {
    return on_a_block(plan,
                      on_stretch(s, area_length(s) / 2, side * (stretch_width(s) / 2 + 4), 0));
}

std::vector<LampPost> lamp_posts(const StreetPlan& plan) {
    const float spacing = 50;
    std::vector<LampPost> out;
    for (const Stretch& s : plan.stretches) {
        float length = area_length(s), half = stretch_width(s) / 2;
        for (float side : {-1.0f, 1.0f}) {
            if (!paved_side(plan, s, side)) continue;
            Vec3 toward_road = (on_stretch(s, 0, 0, 0) - on_stretch(s, 0, side, 0));
            float first = side > 0 ? kStretchEnds : kStretchEnds + spacing / 2;
            for (float at = first; at <= length - kStretchEnds; at += spacing)
                out.push_back({on_stretch(s, at, side * (half + 0.8f), kPavementTop), toward_road});
        }
    }
    return out;
}

std::vector<TreeSpot> tree_spots(const StreetPlan& plan) {
    const float tree_spacing = 30;
    std::vector<TreeSpot> out;
    int n = 0;
    for (const Stretch& s : plan.stretches) {
        float length = area_length(s), half = stretch_width(s) / 2;
        for (float side : {-1.0f, 1.0f}) {
            if (!paved_side(plan, s, side)) continue;
            for (float at = kStretchEnds; at <= length - kStretchEnds; at += tree_spacing, ++n)
                out.push_back({on_stretch(s, at, side * (half + 3.2f), kPavementTop),
                               hash01(91, n, int(side))});
        }
    }
    for (const Vec3& at : plan.park_trees) out.push_back({at, hash01(93, int(at.x), int(at.z))});
    return out;
}

// The crown's block lies inside its shape but for the corners: the cone's lower half, the
// ball's middle.
std::array<parts::Block, 2> tree_solids(const TreeSpot& tree) {
    const float p = tree.pick;
    parts::Block trunk{tree.foot + Vec3{0, kTrunkHeight / 2, 0},
                       {2 * kTrunkRadius, kTrunkHeight, 2 * kTrunkRadius}};
    if (conifer(p)) {
        float r = cone_radius(p), h = cone_height(p);
        return {trunk, {tree.foot + Vec3{0, kConeFoot + h / 4, 0}, {1.2f * r, h / 2, 1.2f * r}}};
    }
    float r = ball_radius(p);
    return {trunk,
            {tree.foot + Vec3{0, ball_centre(p), 0}, {1.3f * r, 1.3f * r * kBallFlat, 1.3f * r}}};
}

std::array<parts::Block, 2> lamp_solids(const LampPost& lamp) {
    auto [lo, hi] = lamp_head(lamp);
    return {parts::Block{lamp.foot + Vec3{0, kLampHeight / 2, 0},
                         {2 * kLampPost, kLampHeight, 2 * kLampPost}},
            parts::Block{(lo + hi) / 2, hi - lo}};
}

MeshData scenery_mesh(const StreetPlan& plan) {
    MeshBuilder m;
    for (const TreeSpot& t : tree_spots(plan)) tree(m, t.foot, t.pick);
    for (const LampPost& post : lamp_posts(plan)) street_lamp(m, post);
    return m.take();
}

std::vector<MeshData> split_into_tiles(const MeshData& mesh, float tile) {
    // Triangles (sub-mesh, first index) per tile, in the order they come.
    std::map<std::pair<int, int>, std::vector<std::pair<std::size_t, std::size_t>>> cells;
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const auto& list = mesh.submeshes[s];
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            Vec3 c = (mesh.vertices[list[i]].position + mesh.vertices[list[i + 1]].position +
                      mesh.vertices[list[i + 2]].position) /
                     3;
            cells[{int(std::floor(c.x / tile)), int(std::floor(c.z / tile))}].push_back({s, i});
        }
    }
    std::vector<MeshData> out;
    constexpr std::uint32_t kUnused = ~0u;
    std::vector<std::uint32_t> remap(mesh.vertices.size(), kUnused);
    for (const auto& [cell, triangles] : cells) {
        MeshData& part = out.emplace_back();
        part.submeshes.assign(mesh.submeshes.size(), {});
        for (auto [s, first] : triangles)
            for (std::size_t k = 0; k < 3; ++k) {
                std::uint32_t old = mesh.submeshes[s][first + k];
                if (remap[old] == kUnused) {
                    remap[old] = std::uint32_t(part.vertices.size());
                    part.vertices.push_back(mesh.vertices[old]);
                }
                part.submeshes[s].push_back(remap[old]);
            }
        for (auto [s, first] : triangles)
            for (std::size_t k = 0; k < 3; ++k) remap[mesh.submeshes[s][first + k]] = kUnused;
    }
    return out;
}

MeshData ground_mesh(float size) {
    MeshBuilder m;
    const int cells = std::clamp(int(size / 60), 1, 40);
    const float cell = size / float(cells), h = size / 2;
    const Color grass{0.5f, 0.66f, 0.34f};
    const MeshBuilder::Uv slab{0.125f, 0.125f};  // inside one paving slab: no grout on the grass
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            float x0 = -h + cell * float(i), z0 = -h + cell * float(j);
            float x1 = x0 + cell, z1 = z0 + cell, shade = 0.92f + 0.12f * hash01(95, i, j);
            Color c{grass.r * shade, grass.g * shade, grass.b * shade};
            m.quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, c, 0, slab, slab, slab,
                   slab);
        }
    return m.take();
}

float rough_track_height(const city::RoughTrackLayout& r, float x, float z) {
    auto bump = [&](float u) { return 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * u)); };
    if (r.bump_spacing <= 0) return 0;
    return r.bump_height * bump(x / r.bump_spacing) * bump(z / r.bump_spacing);
}

MeshData rough_track_mesh(const city::RoughTrackLayout& r) {
    MeshBuilder m;
    Vec3 size = r.max - r.min;
    // Coarse facets of dirt in patchy shades, each corner raised at random by up to twice the
    // wheels' bumps: flat shading makes them read as rough ground.
    const float cell = 6, lift = 0.02f;
    const int nx = std::max(1, int(std::lround(size.x / cell)));
    const int nz = std::max(1, int(std::lround(size.z / cell)));
    auto at = [&](int i, int j) {
        float x = size.x * float(i) / float(nx), z = size.z * float(j) / float(nz);
        bool edge = i == 0 || j == 0 || i == nx || j == nz;
        float y = edge ? 0 : 2 * r.bump_height * hash01(97, i, j);
        return Vec3{x - size.x / 2, y + lift, z - size.z / 2};
    };
    auto uv = [](Vec3 p) { return MeshBuilder::Uv{p.x / 6, p.z / 6}; };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            float shade = 0.82f + 0.22f * hash01(98, i, j);
            m.quad(a, b, c, d, {shade, shade * 0.97f, shade * 0.94f}, 0, uv(a), uv(b), uv(c),
                   uv(d));
        }
    return m.take();
}

}  // namespace game::look
