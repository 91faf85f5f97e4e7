// The city's shared prop meshes: every renderer of a kind names the same mesh, so the renderer
// draws them all in one instanced call. Flat colours live in the vertices; the few textured props
// (the park-here board, the parking glow, the rain) map their texture here.
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "game/career/scene/city_look.h"

namespace game::look {

namespace {

using engine::Quat;
using Uv = MeshBuilder::Uv;
namespace shapes = engine::shapes;

struct CarLook {
    Color paint;
};
constexpr std::array<CarLook, kCarLooks> kCarLooks_ = {{
    {{0.85f, 0.15f, 0.12f}},
    {{0.15f, 0.45f, 0.8f}},
    {{0.93f, 0.93f, 0.9f}},
    {{0.2f, 0.6f, 0.45f}},
}};

// A small car on its origin, +z forward, inside the traffic kit's 1.9 x 1.3 x 4.4 m box. Faces no
// one sees from above the road are left out: the undersides, the faces against the body, the
// wheels' inner hubs.
constexpr Vec3 kDown{0, -1, 0}, kAhead{0, 0, 1}, kBack{0, 0, -1}, kLeft{-1, 0, 0}, kRight{1, 0, 0};
constexpr Color kCarGlass{0.18f, 0.24f, 0.32f}, kCarDark{0.12f, 0.12f, 0.13f};
constexpr float kWheelRadius = 0.33f, kWheelWidth = 0.26f, kWheelSide = 0.8f, kWheelBase = 1.4f;

void car_part(MeshBuilder& m, Vec3 lo, Vec3 hi, Color color, const std::vector<Vec3>& hidden) {
    m.append(shapes::without_faces(shapes::box(hi - lo, color), hidden), (lo + hi) * 0.5f);
}

// The body, the glass round the cabin and the roof.
void car_shell(MeshBuilder& m, const CarLook& c) {
    car_part(m, {-0.9f, 0.32f, -2.2f}, {0.9f, 0.9f, 2.2f}, c.paint, {kDown});
    car_part(m, {-0.78f, 0.9f, -1.3f}, {0.78f, 1.4f, 0.85f}, kCarGlass, {kDown});
    car_part(m, {-0.8f, 1.4f, -1.25f}, {0.8f, 1.52f, 0.8f}, c.paint, {kDown});
}

MeshData car(const CarLook& c) {
    MeshBuilder m;
    car_shell(m, c);
    car_part(m, {-0.92f, 0.3f, 2.12f}, {0.92f, 0.5f, 2.26f}, kCarDark, {kDown, kBack});  // bumpers
    car_part(m, {-0.92f, 0.3f, -2.26f}, {0.92f, 0.5f, -2.12f}, kCarDark, {kDown, kAhead});
    for (float side : {-1.0f, 1.0f}) {
        car_part(m, {side * 0.7f - 0.16f, 0.62f, 2.18f}, {side * 0.7f + 0.16f, 0.76f, 2.23f},
                 {1, 0.95f, 0.7f}, {kDown, kBack, kLeft, kRight});  // headlamp
        car_part(m, {side * 0.7f - 0.16f, 0.62f, -2.23f}, {side * 0.7f + 0.16f, 0.76f, -2.18f},
                 {0.85f, 0.1f, 0.1f}, {kDown, kAhead, kLeft, kRight});  // tail lamp
        for (float z : {-kWheelBase, kWheelBase}) {
            MeshBuilder wheel;
            wheel.append(shapes::cylinder(kWheelRadius, kWheelWidth, 6, kCarDark),
                         {side * kWheelSide, kWheelRadius, z}, Quat::euler(0, 0, 90));
            m.append(shapes::without_faces(wheel.take(), {Vec3{-side, 0, 0}}));
        }
    }
    return m.take();
}

// The same car as seen from afar: the shell, and each wheel a flat hub on the outside.
MeshData car_far(const CarLook& c) {
    MeshBuilder m;
    car_shell(m, c);
    const int sides = 6;
    for (float side : {-1.0f, 1.0f})
        for (float z : {-kWheelBase, kWheelBase}) {
            const Vec3 hub{side * (kWheelSide + kWheelWidth / 2), kWheelRadius, z};
            for (int s = 0; s < sides; ++s) {
                float a0 = 2 * std::numbers::pi_v<float> * float(s) / float(sides);
                float a1 = 2 * std::numbers::pi_v<float> * float(s + 1) / float(sides);
                Vec3 p0 = hub + Vec3{0, std::sin(a0), std::cos(a0)} * kWheelRadius;
                Vec3 p1 = hub + Vec3{0, std::sin(a1), std::cos(a1)} * kWheelRadius;
                // Facing out, away from the body.
                if (cross(p0 - hub, p1 - hub).x * side > 0)
                    m.triangle(hub, p0, p1, kCarDark);
                else
                    m.triangle(hub, p1, p0, kCarDark);
            }
        }
    return m.take();
}

MeshData lamp() {
    return shapes::box({0.36f, 0.2f, 0.06f});
}

// A shelter on its origin, 4 m along z, open toward -x (the kerb), with a bench and a stop sign.
MeshData shelter() {
    MeshBuilder m;
    const Color frame{0.2f, 0.35f, 0.3f}, roof{0.15f, 0.45f, 0.4f}, glass{0.62f, 0.8f, 0.85f};
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.95f, 1.95f})
            block(m, {x - 0.05f, 0, z - 0.05f}, {x + 0.05f, 2.4f, z + 0.05f}, frame);
    block(m, {-1.0f, 2.4f, -2.15f}, {1.0f, 2.52f, 2.15f}, roof);
    block(m, {0.78f, 0.25f, -1.9f}, {0.82f, 2.3f, 1.9f}, glass);                 // back wall
    block(m, {-0.6f, 0.25f, 1.93f}, {0.8f, 2.3f, 1.97f}, glass);                 // side wall
    block(m, {0.3f, 0.45f, -1.5f}, {0.74f, 0.52f, 1.5f}, {0.55f, 0.35f, 0.2f});  // bench
    block(m, {0.5f, 0, -1.45f}, {0.56f, 0.45f, -1.35f}, frame);
    block(m, {0.5f, 0, 1.35f}, {0.56f, 0.45f, 1.45f}, frame);
    // The stop sign at the kerb end.
    block(m, {-0.85f, 0, 2.4f}, {-0.75f, 2.6f, 2.5f}, {0.5f, 0.5f, 0.52f});
    m.append(shapes::cylinder(0.32f, 0.06f, 12, {0.98f, 0.8f, 0.1f}), {-0.8f, 2.85f, 2.45f},
             Quat::euler(90, 0, 0));
    return m.take();
}

// Paint on the road: a quad lying at y, facing up whichever way its corners go round.
void paint(MeshBuilder& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    if (cross(b - a, c - a).y < 0) std::swap(b, d);
    m.quad(a, b, c, d, color);
}

// A line of paint `width` wide from p to q on the road.
void paint_line(MeshBuilder& m, Vec3 p, Vec3 q, float width, Color color) {
    Vec3 along = q - p;
    Vec3 side = Vec3{along.z, 0, -along.x}.normalized() * (width / 2);
    paint(m, p - side, q - side, q + side, p + side, color);
}

// The bus bay painted on the road at a stop, on its origin (where the bus stands, +z the way it
// drives, the kerb 2.5 m to its right): a yellow line round the bay, leaning in to the kerb at
// both ends, and BUS written in it ahead of the bus's nose, upright to a driver coming along.
MeshData bus_bay() {
    MeshBuilder m;
    const Color yellow{0.96f, 0.78f, 0.1f};
    const float y = kBayPaintTop, outer = -1.6f, kerb = 2.0f, line = 0.2f, straight = 8.5f,
                taper = 11.5f;
    paint_line(m, {outer, y, -straight}, {outer, y, straight}, line, yellow);
    for (float end : {-1.0f, 1.0f})
        paint_line(m, {outer, y, end * (straight + line / 2)}, {kerb, y, end * taper}, line,
                   yellow);
    // Letters on a grid of 3 x 5 cells, rows from the top (furthest from the driver).
    const std::array<std::array<const char*, 5>, 3> kLetters = {{
        {"XX.", "X.X", "XX.", "X.X", "XX."},
        {"X.X", "X.X", "X.X", "X.X", "XXX"},
        {"XXX", "X..", "XXX", "..X", "XXX"},
    }};
    const float cell_x = 0.25f, cell_z = 0.32f, gap = 0.3f, near = 6.6f;
    const float left = 0.2f - (3 * 3 * cell_x + 2 * gap) / 2;
    for (std::size_t l = 0; l < kLetters.size(); ++l)
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (kLetters[l][std::size_t(row)][col] != 'X') continue;
                float x0 = left + float(l) * (3 * cell_x + gap) + float(col) * cell_x;
                float z0 = near + float(4 - row) * cell_z;
                paint(m, {x0, y, z0}, {x0, y, z0 + cell_z}, {x0 + cell_x, y, z0 + cell_z},
                      {x0 + cell_x, y, z0}, yellow);
            }
    return m.take();
}

// A pole with a square board whose face (toward -z, the approaching bus) shows the texture; the
// rest maps onto the texture's dark border.
MeshData park_here_sign() {
    MeshBuilder m;
    const Color white{1, 1, 1};
    const float x = 0.8f, y0 = 2.4f, y1 = 4.0f, front = -0.051f, back = 0.051f;
    MeshData pole = shapes::box({0.12f, y0, 0.12f}, white);
    MeshData edge = shapes::box({2 * x, y1 - y0, 0.1f}, white);
    for (MeshData* part : {&pole, &edge})
        for (engine::MeshVertex& v : part->vertices) v.u = v.v = 0.02f;
    m.append(pole, {0, y0 / 2, 0.08f});
    m.append(edge, {0, (y0 + y1) / 2, 0});
    // Each face's texture runs left to right as its viewer sees it (+x is right seen from -z).
    m.quad({x, y0, front}, {-x, y0, front}, {-x, y1, front}, {x, y1, front}, white, 0, {1, 1},
           {0, 1}, {0, 0}, {1, 0});
    m.quad({-x, y0, back}, {x, y0, back}, {x, y1, back}, {-x, y1, back}, white, 0, {1, 1}, {0, 1},
           {0, 0}, {1, 0});
    return m.take();
}

// The parking bay a bus stands in, on its origin: a frame on the road and light rising from it,
// seen from outside and inside.
MeshData parking_glow() {
    MeshBuilder m;
    const Color white{1, 1, 1};
    const float x = 1.7f, z = 6.6f, y = 0.07f, band = 0.25f, rise = 1.1f;
    const std::array<Vec3, 4> corner = {{{-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}}};
    for (int i = 0; i < 4; ++i) {
        Vec3 a = corner[std::size_t(i)], b = corner[std::size_t((i + 1) % 4)];
        Vec3 inward = (Vec3{0, y, 0} - (a + b) * 0.5f);
        inward.y = 0;
        inward = inward.normalized() * band;
        // Ground band, opaque (the texture's bottom row).
        m.quad(a, a + inward, b + inward, b, white, 0, {0.5f, 0.98f}, {0.5f, 0.98f}, {0.5f, 0.98f},
               {0.5f, 0.98f});
        Vec3 up{0, rise, 0};
        m.quad(a, b, b + up, a + up, white, 0, {0, 1}, {1, 1}, {1, 0}, {0, 0});
        m.quad(b, a, a + up, b + up, white, 0, {0, 1}, {1, 1}, {1, 0}, {0, 0});
    }
    return m.take();
}

// Layers of streaks in front of the camera (+z ahead), wider the further out, facing it.
MeshData rain_sheet() {
    MeshBuilder m;
    const Color white{1, 1, 1};
    struct Layer {
        float z, half_width, half_height, tiles;
    };
    for (const Layer& l : {Layer{0, 2.6f, 1.6f, 2}, Layer{3, 6, 3.6f, 4}, Layer{8, 13, 8, 7}}) {
        float w = l.half_width, h = l.half_height;
        m.quad({w, -h, l.z}, {-w, -h, l.z}, {-w, h, l.z}, {w, h, l.z}, white, 0, {0, l.tiles},
               {l.tiles * 1.5f, l.tiles}, {l.tiles * 1.5f, 0}, {0, 0});
    }
    return m.take();
}

// A unit toll booth standing on its base (scaled to the booth's size): a cabin with a window
// band all round and an overhanging roof.
MeshData toll_booth() {
    MeshBuilder m;
    const Color wall{1, 1, 1}, window{0.15f, 0.2f, 0.28f}, roof{0.75f, 0.2f, 0.15f};
    block(m, {-0.45f, 0, -0.45f}, {0.45f, 0.5f, 0.45f}, wall);
    block(m, {-0.44f, 0.5f, -0.44f}, {0.44f, 0.82f, 0.44f}, window);
    block(m, {-0.45f, 0.82f, -0.45f}, {0.45f, 0.9f, 0.45f}, wall);
    block(m, {-0.5f, 0.9f, -0.5f}, {0.5f, 1.0f, 0.5f}, roof);
    return m.take();
}

// A unit traffic cone standing on its square foot (scaled to the cone's size): orange with a
// white band.
MeshData traffic_cone() {
    MeshBuilder m;
    const Color orange{1, 0.42f, 0.05f}, white{0.97f, 0.97f, 0.95f};
    block(m, {-0.5f, 0, -0.5f}, {0.5f, 0.08f, 0.5f}, orange);
    struct Band {
        float y0, y1, r0, r1;
        Color c;
    };
    for (const Band& b :
         {Band{0.08f, 0.45f, 0.4f, 0.27f, orange}, Band{0.45f, 0.65f, 0.27f, 0.19f, white},
          Band{0.65f, 1.0f, 0.19f, 0.06f, orange}}) {
        const int sides = 8;
        for (int s = 0; s < sides; ++s) {
            float a0 = 2 * std::numbers::pi_v<float> * float(s) / float(sides);
            float a1 = 2 * std::numbers::pi_v<float> * float(s + 1) / float(sides);
            Vec3 p00{b.r0 * std::cos(a0), b.y0, b.r0 * std::sin(a0)};
            Vec3 p01{b.r0 * std::cos(a1), b.y0, b.r0 * std::sin(a1)};
            Vec3 p10{b.r1 * std::cos(a0), b.y1, b.r1 * std::sin(a0)};
            Vec3 p11{b.r1 * std::cos(a1), b.y1, b.r1 * std::sin(a1)};
            m.quad(p00, p10, p11, p01, b.c);
        }
    }
    m.append(shapes::cylinder(0.06f, 0.001f, 8, orange), {0, 1.0f, 0});
    return m.take();
}

// A unit information pillar standing on its base (scaled to its size): a dark foot and cap, a
// timetable on two faces and the stop's colour round the rest.
MeshData info_pillar() {
    MeshBuilder m;
    const Color foot{0.25f, 0.27f, 0.3f}, body{0.15f, 0.45f, 0.4f}, sheet{0.95f, 0.95f, 0.92f};
    block(m, {-0.5f, 0, -0.5f}, {0.5f, 0.08f, 0.5f}, foot);
    block(m, {-0.45f, 0.08f, -0.45f}, {0.45f, 0.92f, 0.45f}, body);
    block(m, {-0.5f, 0.92f, -0.5f}, {0.5f, 1.0f, 0.5f}, foot);
    block(m, {-0.36f, 0.35f, -0.47f}, {0.36f, 0.8f, 0.47f}, sheet);  // timetables, front and back
    block(m, {-0.28f, 0.4f, -0.48f}, {0.28f, 0.44f, 0.48f}, {0.2f, 0.3f, 0.6f});
    block(m, {-0.28f, 0.52f, -0.48f}, {0.28f, 0.56f, 0.48f}, {0.2f, 0.3f, 0.6f});
    block(m, {-0.28f, 0.64f, -0.48f}, {0.28f, 0.68f, 0.48f}, {0.2f, 0.3f, 0.6f});
    return m.take();
}

MeshData box_base() {
    MeshBuilder m;
    m.append(shapes::box({1, 1, 1}), {0, 0.5f, 0});
    return m.take();
}

// A unit bar (scaled to the barrier's width) whose texture runs along x on every face.
MeshData barrier_bar() {
    MeshData bar = shapes::box({1, 1, 1});
    for (engine::MeshVertex& v : bar.vertices) {
        v.u = v.position.x + 0.5f;
        v.v = v.position.y + 0.5f;
    }
    return bar;
}

}  // namespace

std::string car_mesh(int look) {
    return "car_" + std::to_string(((look % kCarLooks) + kCarLooks) % kCarLooks);
}

std::string car_far_mesh(int look) {
    return car_mesh(look) + "_far";
}

void add_prop_meshes(engine::MeshLibrary& meshes) {
    auto add = [&](const std::string& name, auto make) {
        if (!meshes.find(name)) meshes.add(name, std::make_shared<MeshData>(make()));
    };
    add_figure_meshes(meshes);
    for (int i = 0; i < kCarLooks; ++i) {
        add(car_mesh(i), [&] { return car(kCarLooks_[std::size_t(i)]); });
        add(car_far_mesh(i), [&] { return car_far(kCarLooks_[std::size_t(i)]); });
    }
    add("lamp", lamp);
    add("bus_shelter", shelter);
    add("park_here_sign", park_here_sign);
    add("parking_glow", parking_glow);
    add("bus_bay", bus_bay);
    add("rain_sheet", rain_sheet);
    add("toll_booth", toll_booth);
    add("box_base", box_base);
    add("traffic_cone", traffic_cone);
    add("info_pillar", info_pillar);
    add("barrier_bar", barrier_bar);
}

}  // namespace game::look
