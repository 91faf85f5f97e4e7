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

// The point `distance` metres along a polyline (its ends past either end).
Vec3 along(const std::vector<Vec3>& line, float distance) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        float length = engine::distance(line[i], line[i + 1]);
        if (distance <= length && length > 0)
            return line[i] + (line[i + 1] - line[i]) * (distance / length);
        distance -= length;
    }
    return line.empty() ? Vec3{} : line.back();
}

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

// The shops' colours: their signs and awnings.
constexpr std::array<Color, 6> kShopColours = {{
    {0.78f, 0.16f, 0.14f},
    {0.12f, 0.42f, 0.3f},
    {0.15f, 0.3f, 0.62f},
    {0.9f, 0.62f, 0.12f},
    {0.45f, 0.22f, 0.5f},
    {0.2f, 0.2f, 0.22f},
}};

// A rectangle standing on the wall from `from` to `to` (outside toward `out`), `a0..a1` metres
// along it and `y0..y1` up, `lift` metres in front of it, facing out, in the props' sub-mesh.
void on_wall(MeshBuilder& m, Vec3 from, Vec3 to, Vec3 out, float a0, float a1, float y0, float y1,
             float lift, Color color) {
    Vec3 along = (to - from).normalized();
    Vec3 p0 = from + along * a0 + out * lift, p1 = from + along * a1 + out * lift;
    m.quad({p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, color, 1);
}

// The ground storey of a wall facing a street, `height` tall: shops side by side, each two or
// three bays wide, with a shop window, a door at one end and a sign over both in the shop's
// colour, and on about half of them an awning leaning out over the pavement; between them
// pilasters of the wall's colour a shade darker. Flat colours, a few quads a shop. Seen from
// afar, door and window are one dark pane and the awnings are left out.
void shop_fronts(MeshBuilder& m, Vec3 from, Vec3 to, Vec3 out, float height, Color wall,
                 std::uint32_t seed, Detail detail) {
    const Color pilaster{wall.r * 0.86f, wall.g * 0.86f, wall.b * 0.86f};
    const Color glass{0.2f, 0.27f, 0.34f}, door{0.32f, 0.22f, 0.15f};
    const float length = distance(from, to);
    on_wall(m, from, to, out, 0, length, 0, height, 0, pilaster);
    const int bays = std::max(1, int(std::round(length / kBay)));
    const float bay = length / float(bays);
    const float sign_top = height - 0.25f, sign_bottom = height - 0.85f;
    const float window_top = sign_bottom - 0.15f, door_top = std::min(2.3f, window_top);
    for (int first = 0, shop = 0; first < bays; ++shop) {
        int width = std::min(bays - first, 2 + int(hash01(seed, shop) * 2));
        float a0 = float(first) * bay + 0.3f, a1 = float(first + width) * bay - 0.3f;
        first += width;
        Color colour =
            kShopColours[std::size_t(hash01(seed + 1, shop) * float(kShopColours.size()))];
        bool door_left = hash01(seed + 2, shop) < 0.5f;
        float d0 = door_left ? a0 : a1 - 1.2f, d1 = d0 + 1.2f;
        float w0 = door_left ? d1 + 0.25f : a0, w1 = door_left ? a1 : d0 - 0.25f;
        on_wall(m, from, to, out, a0 - 0.08f, a1 + 0.08f, sign_bottom, sign_top, 0.05f, colour);
        if (detail == Detail::far) {
            on_wall(m, from, to, out, a0, a1, 0.1f, window_top, 0.03f, glass);
            continue;
        }
        on_wall(m, from, to, out, d0, d1, 0.1f, door_top, 0.03f, door);
        if (w1 - w0 > 0.5f) on_wall(m, from, to, out, w0, w1, 0.55f, window_top, 0.03f, glass);
        if (hash01(seed + 3, shop) > 0.5f) continue;
        // The awning: from the wall under the sign out and down over the pavement, and a
        // valance hanging from its front edge.
        const float reach = 1.3f, drop = 0.55f, valance = 0.28f;
        Vec3 along = (to - from).normalized();
        Vec3 b0 = from + along * a0, b1 = from + along * a1;
        Vec3 f0 = b0 + out * reach, f1 = b1 + out * reach;
        float back = sign_bottom - 0.05f, front = back - drop;
        m.quad({f0.x, front, f0.z}, {f1.x, front, f1.z}, {b1.x, back, b1.z}, {b0.x, back, b0.z},
               colour, 1);
        on_wall(m, from + out * reach, to + out * reach, out, a0, a1, front - valance, front, 0,
                colour);
    }
}

// Four facade walls round a box from lo to hi, outward, rising a parapet above its roof. The
// sides `shops` marks (in the order the corners go: -z, +x, +z, -x) face a street: their ground
// storey is a row of shop fronts and the window rows start above it.
void facade_box(MeshBuilder& m, Vec3 lo, Vec3 hi, Color color, Detail detail,
                std::array<bool, 4> shops = {}, std::uint32_t seed = 0) {
    float storeys = std::max(1.0f, std::round((hi.y - lo.y) / kStorey));
    float storey = (hi.y - lo.y) / storeys;
    float parapet = kParapet * storeys / (hi.y - lo.y);  // in storeys
    hi.y += kParapet;
    const std::array<Vec3, 4> c = {
        {{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {lo.x, 0, hi.z}}};
    const Vec3 middle = (lo + hi) * 0.5f;
    // Going round clockwise seen from above puts the outside on the right.
    for (int i = 0; i < 4; ++i) {
        Vec3 from = c[std::size_t((4 - i) % 4)], to = c[std::size_t((3 - i + 4) % 4)];
        Vec3 out = (from + to) * 0.5f - Vec3{middle.x, 0, middle.z};
        out = out.normalized();
        int side = int(std::lround(std::atan2(out.x, -out.z) / (std::numbers::pi_v<float> / 2)));
        bool shop = storeys > 1 && shops[std::size_t((side + 4) % 4)];
        if (shop) {
            facade_wall(m, from, to, lo.y + storey, hi.y, storeys - 1, -parapet, color, 0);
            shop_fronts(m, from, to, out, storey, color, seed + std::uint32_t(i) * 7, detail);
        } else {
            facade_wall(m, from, to, lo.y, hi.y, storeys, -parapet, color, 0);
        }
    }
}

void roof(MeshBuilder& m, Vec3 lo, Vec3 hi, Color color) {
    float y = hi.y;
    m.quad({lo.x, y, lo.z}, {lo.x, y, hi.z}, {hi.x, y, hi.z}, {hi.x, y, lo.z}, color, 1);
}

// An upright cone on its base, without the base: a conifer's crown starts above every eye.
MeshData cone(float radius, float height, int sides, Color color) {
    MeshBuilder m;
    const Vec3 apex{0, height, 0};
    for (int s = 0; s < sides; ++s) {
        float a0 = 2 * std::numbers::pi_v<float> * float(s) / float(sides);
        float a1 = 2 * std::numbers::pi_v<float> * float(s + 1) / float(sides);
        Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
        Vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        m.triangle(p0, apex, p1, color);
    }
    return m.take();
}

// An upright post without its foot's cap, which stands on the ground.
MeshData upright_post(float radius, float height, int sides, Color color) {
    return shapes::without_faces(shapes::cylinder(radius, height, sides, color), {Vec3{0, -1, 0}});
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

// A tree, with fewer faces seen from afar: a three-sided trunk, a four-sided crown.
void tree(MeshBuilder& m, Vec3 at, float pick, Detail detail) {
    const Color trunk{0.45f, 0.3f, 0.18f};
    const std::array<Color, 3> leaves = {
        {{0.3f, 0.6f, 0.25f}, {0.22f, 0.5f, 0.2f}, {0.45f, 0.65f, 0.22f}}};
    const bool far = detail == Detail::far;
    Color crown = leaves[std::size_t(pick * 3) % 3];
    m.append(upright_post(kTrunkRadius, kTrunkHeight, far ? 3 : 4, trunk),
             at + Vec3{0, kTrunkHeight / 2, 0});
    if (conifer(pick)) {
        m.append(cone(cone_radius(pick), cone_height(pick), far ? 4 : 5, crown),
                 at + Vec3{0, kConeFoot, 0}, Quat::euler(0, pick * 360, 0));
    } else {
        m.append(shapes::sphere(ball_radius(pick), 2, far ? 4 : 6, crown),
                 at + Vec3{0, ball_centre(pick), 0}, Quat::euler(0, pick * 360, 0),
                 {1, kBallFlat, 1});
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
    m.append(upright_post(kLampPost, kLampHeight, 4, pole),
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
    for (const city::LevelLayout& level : map.levels)
        for (const city::TriggerLayout& t : level.triggers)
            if (t.tag.starts_with("PickCube")) plan.stops.push_back(along(level.route, t.distance));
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

namespace {

// Which sides of a building (-z, +x, +z, -x) look out on a street rather than on a neighbour
// across the gap between them.
std::array<bool, 4> street_sides(const StreetPlan& plan, const Building& b) {
    const float look = 8;
    const std::array<Vec3, 4> ahead = {{{b.centre.x, 0, b.centre.z - b.size.z / 2 - look},
                                        {b.centre.x + b.size.x / 2 + look, 0, b.centre.z},
                                        {b.centre.x, 0, b.centre.z + b.size.z / 2 + look},
                                        {b.centre.x - b.size.x / 2 - look, 0, b.centre.z}}};
    std::array<bool, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = std::none_of(plan.buildings.begin(), plan.buildings.end(), [&](const Building& o) {
            return std::abs(ahead[i].x - o.centre.x) < o.size.x / 2 &&
                   std::abs(ahead[i].z - o.centre.z) < o.size.z / 2;
        });
    return out;
}

}  // namespace

MeshData building_mesh(const StreetPlan& plan, Detail detail) {
    MeshBuilder m;
    const Color roof_colour{0.55f, 0.55f, 0.56f};
    for (std::size_t k = 0; k < plan.buildings.size(); ++k) {
        const Building& b = plan.buildings[k];
        Vec3 lo = b.centre - Vec3{b.size.x / 2, 0, b.size.z / 2};
        Vec3 hi = b.centre + Vec3{b.size.x / 2, b.size.y, b.size.z / 2};
        facade_box(m, lo, hi, b.wall, detail, street_sides(plan, b), std::uint32_t(k) * 131 + 7);
        roof(m, lo, hi, roof_colour);
        if (b.tier) {
            // A smaller block of two storeys set back on the roof.
            Vec3 inset{b.size.x * 0.2f, 0, b.size.z * 0.2f};
            Vec3 tlo = lo + inset, thi = hi - inset;
            tlo.y = hi.y;
            thi.y = hi.y + 2 * kStorey;
            facade_box(m, tlo, thi, b.wall, detail);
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
constexpr float kStopClear = 16;   // metres round a stop without trees

bool near_a_stop(const StreetPlan& plan, Vec3 p) {
    return std::any_of(plan.stops.begin(), plan.stops.end(),
                       [&](Vec3 s) { return std::hypot(s.x - p.x, s.z - p.z) < kStopClear; });
}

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

std::vector<ParkedCar> parked_cars(const StreetPlan& plan, const std::vector<Vec3>& route) {
    const float spacing = 8, kerb_gap = 1.2f, side_street = 50, near_route = 20;
    // The bus pulls out from the kerb near the route's start: the road there stays open.
    const float pull_out = 80;
    // A 12 m bus turning at a crossing swings its front across the whole street it turns into
    // (and its tail across the one it leaves): that much road at a turn stays open, kerb to kerb.
    const float turn_clear = 30;
    std::vector<Vec3> turns;
    for (std::size_t i = 1; i + 1 < route.size(); ++i)
        if (cross(route[i] - route[i - 1], route[i + 1] - route[i]).length() > 1e-3f)
            turns.push_back(route[i]);
    std::vector<ParkedCar> out;
    int n = 0;
    for (const Stretch& s : plan.stretches) {
        const float length = area_length(s), half = stretch_width(s) / 2;
        const Vec3 start = on_stretch(s, 0, 0, 0);
        const Vec3 along = on_stretch(s, 1, 0, 0) - start, across = on_stretch(s, 0, 1, 0) - start;
        // Which ways the route drives along this stretch, and how near it comes to each end.
        bool forward = false, backward = false;
        float near_start = 1e9f, near_end = 1e9f;
        for (std::size_t i = 1; i < route.size(); ++i) {
            const Vec3 step = route[i] - route[i - 1];
            const int steps = std::max(1, int(step.length() / 2));
            for (int k = 0; k <= steps; ++k) {
                Vec3 p = lerp(route[i - 1], route[i], float(k) / float(steps));
                if (s.area.contains(p.x, p.z)) {
                    (dot(step, along) > 0 ? forward : backward) = true;
                } else {
                    near_start = std::min(near_start, distance(p, start));
                    near_end = std::min(near_end, distance(p, on_stretch(s, length, 0, 0)));
                }
            }
        }
        if (forward && backward) continue;
        // Whether the route turns in the crossing at the stretch's start or at its end.
        auto turns_near = [&](Vec3 end) {
            return std::any_of(turns.begin(), turns.end(),
                               [&](Vec3 t) { return distance(t, end) < 2 * half; });
        };
        const bool turn_at_start = (forward || backward) && turns_near(start);
        const bool turn_at_end = (forward || backward) && turns_near(on_stretch(s, length, 0, 0));
        const bool side_of_route = !forward && !backward;
        if (side_of_route && std::min(near_start, near_end) > near_route) continue;
        for (float side : {-1.0f, 1.0f}) {
            if (!paved_side(plan, s, side)) continue;
            // Traffic keeps to the right: the kerb on the right of `along` faces along it. The
            // bus stops at its right-hand kerb, so along the route only the other one is used.
            const bool right_of_along = dot(cross(Vec3{0, 1, 0}, along), across * side) > 0;
            if (forward && right_of_along) continue;
            if (backward && !right_of_along) continue;
            for (float at = kStretchEnds + 4; at <= length - kStretchEnds - 4; at += spacing, ++n) {
                // On a side street, only the part seen from the route.
                if (side_of_route && (near_start < near_end ? at : length - at) > side_street)
                    continue;
                if ((turn_at_start && at < turn_clear) || (turn_at_end && at > length - turn_clear))
                    continue;
                // About a third of the spaces are taken.
                if (hash01(111, n) < 0.65f) continue;
                Vec3 spot = on_stretch(s, at, side * (half - kerb_gap), 0);
                if (!route.empty() && distance(spot, route.front()) < pull_out) continue;
                out.push_back({spot, right_of_along ? along : -along, int(hash01(112, n) * 4)});
            }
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
            for (float at = kStretchEnds; at <= length - kStretchEnds; at += tree_spacing, ++n) {
                Vec3 foot = on_stretch(s, at, side * (half + 3.2f), kPavementTop);
                if (!near_a_stop(plan, foot)) out.push_back({foot, hash01(91, n, int(side))});
            }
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

MeshData scenery_mesh(const StreetPlan& plan, Detail detail) {
    MeshBuilder m;
    for (const TreeSpot& t : tree_spots(plan)) tree(m, t.foot, t.pick, detail);
    // From afar a lamp's post is thinner than a pixel.
    if (detail == Detail::far) return m.take();
    for (const LampPost& post : lamp_posts(plan)) street_lamp(m, post);
    return m.take();
}

std::map<TileCell, MeshData> split_into_tiles(const MeshData& mesh, float tile) {
    // Triangles (sub-mesh, first index) per tile, in the order they come.
    std::map<TileCell, std::vector<std::pair<std::size_t, std::size_t>>> cells;
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const auto& list = mesh.submeshes[s];
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            Vec3 c = (mesh.vertices[list[i]].position + mesh.vertices[list[i + 1]].position +
                      mesh.vertices[list[i + 2]].position) /
                     3;
            cells[{int(std::floor(c.x / tile)), int(std::floor(c.z / tile))}].push_back({s, i});
        }
    }
    std::map<TileCell, MeshData> out;
    constexpr std::uint32_t kUnused = ~0u;
    std::vector<std::uint32_t> remap(mesh.vertices.size(), kUnused);
    for (const auto& [cell, triangles] : cells) {
        MeshData& part = out[cell];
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
