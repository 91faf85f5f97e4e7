// The four bus looks: a table of liveries and shapes, the body mesh built from it, the livery
// texture painted from it, and the dressing of a bus object.
#include "game/common/bus_look.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"
#include "game/career/scene/city_look.h"
#include "kit/vehicle/brake_lamps.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game::look {

void fit_bus_lamp(engine::GameObject& lamp, engine::LightType type, engine::Color color) {
    auto& light = lamp.add_component<engine::Light>();
    light.type = type;
    light.color = color;
    if (type == engine::LightType::spot) {
        light.intensity = 2;
        light.range = 30;
        light.spot_angle = 50;
        // Dipped a little, so the beam meets the road a few metres ahead.
        lamp.transform().set_local_rotation(engine::Quat::axis_angle({1, 0, 0}, 4));
    } else {
        light.range = 3;
    }
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using Uv = MeshBuilder::Uv;
namespace shapes = engine::shapes;

struct BusStyle {
    const char* name;
    Color body, stripe, roof;
    int side_windows;  // panes per side between the rear and the door
    bool glass_band;   // one long pane per side instead of single windows
    bool roof_pod;     // an air-conditioning pod on the roof
    float sweep;       // how far the stripe climbs toward the front, metres
};

constexpr std::array<BusStyle, kBusLooks> kStyles = {{
    {.name = "City Yellow",
     .body = {0.98f, 0.74f, 0.08f},
     .stripe = {1, 1, 1},
     .roof = {0.98f, 0.86f, 0.45f},
     .side_windows = 5,
     .glass_band = false,
     .roof_pod = false,
     .sweep = 0},
    {.name = "Metro Red",
     .body = {0.82f, 0.1f, 0.1f},
     .stripe = {0.98f, 0.9f, 0.75f},
     .roof = {0.72f, 0.72f, 0.74f},
     .side_windows = 6,
     .glass_band = false,
     .roof_pod = true,
     .sweep = 0.25f},
    {.name = "Green Coach",
     .body = {0.1f, 0.55f, 0.34f},
     .stripe = {0.78f, 0.95f, 0.25f},
     .roof = {0.96f, 0.96f, 0.96f},
     .side_windows = 1,
     .glass_band = true,
     .roof_pod = true,
     .sweep = 0.3f},
    {.name = "Night Blue",
     .body = {0.12f, 0.24f, 0.66f},
     .stripe = {1, 0.55f, 0.1f},
     .roof = {0.85f, 0.86f, 0.9f},
     .side_windows = 7,
     .glass_band = false,
     .roof_pod = false,
     .sweep = 0.15f},
}};

const BusStyle& style(int index) {
    return kStyles[std::size_t(((index % kBusLooks) + kBusLooks) % kBusLooks)];
}

// The body's measures (the kit's bus box, 12 m x 2.55 m x 3 m).
constexpr float kHalfWidth = kit::CityBusSize::width / 2;
constexpr float kHalfLength = kit::CityBusSize::length / 2;
constexpr float kSkirt = 0.4f, kRoof = 2.95f;
constexpr float kArchTop = 1.1f, kArchHalf = 0.65f, kWell = 0.84f;
constexpr float kWindowLow = 1.35f, kWindowHigh = 2.5f, kBandLow = 1.25f, kBandHigh = 2.6f;
constexpr float kDoorHalf = 0.55f, kDoorTop = 2.4f;
constexpr int kPaint = 0, kGlass = 1, kTrim = 2;

// The livery texture covers each side: u from the rear (0) to the front (1), v from the roof
// line (0) to the skirt (1).
float livery_v(float y) {
    return (kRoof - y) / (kRoof - kSkirt);
}
Uv livery(float z, float y) {
    return {(z + kHalfLength) / (2 * kHalfLength), livery_v(y)};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color livery_texel(const BusStyle& s, float u, float v) {
    float y = kRoof - v * (kRoof - kSkirt);
    const Color skirt{0.2f, 0.2f, 0.22f}, band{0.1f, 0.1f, 0.12f};
    if (y < 0.62f) return skirt;
    // The rear end (the texture's first columns) is painted where the sides have windows.
    if (y > kBandLow && y < kBandHigh) return u < 0.02f ? s.body : band;
    if (y >= kBandHigh) return y > kRoof - 0.08f ? s.roof : s.body;
    // The stripe: a broad band with a thin one above it, both climbing toward the front.
    float rise = s.sweep * std::clamp((u - 0.35f) / 0.65f, 0.0f, 1.0f);
    float centre = 0.88f + rise;
    if (std::abs(y - centre) < 0.08f) return s.stripe;
    if (std::abs(y - (centre + 0.17f)) < 0.025f) return s.stripe;
    // A little shading toward the skirt keeps the flank from looking flat.
    return mix(s.body, Color{s.body.r * 0.8f, s.body.g * 0.8f, s.body.b * 0.8f},
               (1.25f - y) / 0.6f);
}

std::shared_ptr<engine::TextureData> livery_texture(const BusStyle& s) {
    auto t = std::make_shared<engine::TextureData>(256, 64);
    t->repeat = false;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x)
            t->set(x, y,
                   livery_texel(s, (float(x) + 0.5f) / float(t->width),
                                (float(y) + 0.5f) / float(t->height)));
    return t;
}

// A painted piece of a side (x = ±half width) from za to zb and y0 to y1, facing out, with its
// inside face in the interior's colour.
void side_panel(MeshBuilder& m, float side, float za, float zb, float y0, float y1) {
    const Color white{1, 1, 1}, inside{0.32f, 0.32f, 0.34f};
    float x = side * kHalfWidth, xi = side * (kHalfWidth - 0.04f);
    if (side > 0) {
        m.quad({x, y0, zb}, {x, y0, za}, {x, y1, za}, {x, y1, zb}, white, kPaint, livery(zb, y0),
               livery(za, y0), livery(za, y1), livery(zb, y1));
        m.quad({xi, y0, za}, {xi, y0, zb}, {xi, y1, zb}, {xi, y1, za}, inside, kTrim);
    } else {
        m.quad({x, y0, za}, {x, y0, zb}, {x, y1, zb}, {x, y1, za}, white, kPaint, livery(za, y0),
               livery(zb, y0), livery(zb, y1), livery(za, y1));
        m.quad({xi, y0, zb}, {xi, y0, za}, {xi, y1, za}, {xi, y1, zb}, inside, kTrim);
    }
}

// A pane on a side, just outside the paint.
void side_pane(MeshBuilder& m, float side, float za, float zb) {
    const Color tint{1, 1, 1};
    float x = side * (kHalfWidth + 0.01f), y0 = kWindowLow, y1 = kWindowHigh;
    if (side > 0)
        m.quad({x, y0, zb}, {x, y0, za}, {x, y1, za}, {x, y1, zb}, tint, kGlass);
    else
        m.quad({x, y0, za}, {x, y0, zb}, {x, y1, zb}, {x, y1, za}, tint, kGlass);
}

// The wheel arch's inside: a wall behind the wheel, a ceiling and the two ends, dark.
void arch(MeshBuilder& m, float side, float axle) {
    const Color well{0.08f, 0.08f, 0.09f};
    float xo = side * kHalfWidth, xw = side * kWell;
    float z0 = axle - kArchHalf, z1 = axle + kArchHalf, y0 = kSkirt, y1 = kArchTop;
    Vec3 lo{std::min(xo, xw), y0, z0}, hi{std::max(xo, xw), y1, z1};
    // Faces seen from outside the arch's hollow, so they wind inward.
    if (side > 0)
        m.quad({xw, y0, z1}, {xw, y0, z0}, {xw, y1, z0}, {xw, y1, z1}, well, kTrim);
    else
        m.quad({xw, y0, z0}, {xw, y0, z1}, {xw, y1, z1}, {xw, y1, z0}, well, kTrim);
    m.quad({lo.x, y1, lo.z}, {hi.x, y1, lo.z}, {hi.x, y1, hi.z}, {lo.x, y1, hi.z}, well, kTrim);
    m.quad({lo.x, y0, z0}, {hi.x, y0, z0}, {hi.x, y1, z0}, {lo.x, y1, z0}, well, kTrim);
    m.quad({hi.x, y0, z1}, {lo.x, y0, z1}, {lo.x, y1, z1}, {hi.x, y1, z1}, well, kTrim);
}

void sides(MeshBuilder& m, const BusStyle& s, const kit::VehicleTuning& t) {
    for (float side : {-1.0f, 1.0f}) {
        // Cut points along the side: the arches, and the doorway on the right.
        struct Gap {
            float z0, z1, top;  // the side only runs from `top` up over the gap
        };
        std::vector<Gap> gaps = {{t.rear_axle - kArchHalf, t.rear_axle + kArchHalf, kArchTop},
                                 {t.front_axle - kArchHalf, t.front_axle + kArchHalf, kArchTop}};
        if (side > 0) gaps.push_back({kBusDoor.z - kDoorHalf, kBusDoor.z + kDoorHalf, kDoorTop});
        std::sort(gaps.begin(), gaps.end(), [](Gap a, Gap b) { return a.z0 < b.z0; });
        float z = -kHalfLength;
        for (const Gap& g : gaps) {
            if (g.z0 > z) side_panel(m, side, z, g.z0, kSkirt, kRoof);
            side_panel(m, side, g.z0, g.z1, g.top, kRoof);
            z = g.z1;
        }
        side_panel(m, side, z, kHalfLength, kSkirt, kRoof);
        arch(m, side, t.front_axle);
        arch(m, side, t.rear_axle);
        // Windows: the driver's (left) or the panes ahead of the door (right), and the rows
        // behind.
        const float rear = -kHalfLength + 0.45f, front = kHalfLength - 0.35f;
        float row_end = kBusDoor.z - kDoorHalf - 0.15f;
        if (side > 0)
            side_pane(m, side, kBusDoor.z + kDoorHalf + 0.1f, front);
        else
            side_pane(m, side, row_end + 0.15f, front);
        int n = std::max(1, s.side_windows);
        float pitch = (row_end - rear) / float(n), pillar = s.glass_band ? 0 : 0.14f;
        for (int k = 0; k < n; ++k)
            side_pane(m, side, rear + pitch * float(k) + pillar / 2,
                      rear + pitch * float(k + 1) - pillar / 2);
    }
}

void ends(MeshBuilder& m, const BusStyle& s) {
    const Color white{1, 1, 1}, dark{0.12f, 0.12f, 0.13f}, inside{0.32f, 0.32f, 0.34f};
    const float w = kHalfWidth, f = kHalfLength, r = -kHalfLength;
    // Front: paint below the windscreen and above it, the glass between.
    auto front_paint = [&](float y0, float y1) {
        m.quad({-w, y0, f}, {w, y0, f}, {w, y1, f}, {-w, y1, f}, white, kPaint,
               {0.995f, livery_v(y0)}, {0.995f, livery_v(y0)}, {0.995f, livery_v(y1)},
               {0.995f, livery_v(y1)});
        m.quad({w, y0, f - 0.04f}, {-w, y0, f - 0.04f}, {-w, y1, f - 0.04f}, {w, y1, f - 0.04f},
               inside, kTrim);
    };
    front_paint(kSkirt, 1.2f);
    front_paint(2.66f, kRoof);
    m.quad({-w + 0.08f, 1.2f, f + 0.005f}, {w - 0.08f, 1.2f, f + 0.005f},
           {w - 0.08f, 2.66f, f + 0.005f}, {-w + 0.08f, 2.66f, f + 0.005f}, white, kGlass);
    for (float side : {-1.0f, 1.0f})
        block(m, {side > 0 ? w - 0.09f : -w, 1.2f, f - 0.05f},
              {side > 0 ? w : -w + 0.09f, 2.66f, f + 0.01f}, dark, kTrim);  // corner pillars
    block(m, {-0.95f, 2.68f, f}, {0.95f, 2.88f, f + 0.02f}, {0.95f, 0.6f, 0.1f}, kTrim);  // route
    // Rear: paint all over, a small window, lamps and a grille.
    m.quad({w, kSkirt, r}, {-w, kSkirt, r}, {-w, kRoof, r}, {w, kRoof, r}, white, kPaint,
           {0.005f, livery_v(kSkirt)}, {0.005f, livery_v(kSkirt)}, {0.005f, livery_v(kRoof)},
           {0.005f, livery_v(kRoof)});
    m.quad({-w, kSkirt, r + 0.04f}, {w, kSkirt, r + 0.04f}, {w, kRoof, r + 0.04f},
           {-w, kRoof, r + 0.04f}, inside, kTrim);
    m.quad({1.0f, 1.85f, r - 0.005f}, {-1.0f, 1.85f, r - 0.005f}, {-1.0f, 2.65f, r - 0.005f},
           {1.0f, 2.65f, r - 0.005f}, {0.1f, 0.1f, 0.12f}, kTrim);  // the window's dark frame
    m.quad({0.95f, 1.9f, r - 0.01f}, {-0.95f, 1.9f, r - 0.01f}, {-0.95f, 2.6f, r - 0.01f},
           {0.95f, 2.6f, r - 0.01f}, white, kGlass);
    block(m, {-0.8f, 0.7f, r - 0.03f}, {0.8f, 1.3f, r}, {0.25f, 0.25f, 0.27f}, kTrim);
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side > 0 ? 0.9f : -1.2f;
        block(m, {x0, 0.85f, r - 0.05f}, {x0 + 0.3f, 1.3f, r}, {0.8f, 0.08f, 0.06f}, kTrim);
    }
    // Bumpers, headlamp housings and mirrors.
    block(m, {-w - 0.02f, 0.35f, f - 0.05f}, {w + 0.02f, 0.66f, f + 0.12f}, dark, kTrim);
    block(m, {-w - 0.02f, 0.35f, r - 0.12f}, {w + 0.02f, 0.66f, r + 0.05f}, dark, kTrim);
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side > 0 ? 0.9f : -1.22f;
        block(m, {x0, 0.88f, f - 0.02f}, {x0 + 0.32f, 1.12f, f + 0.03f}, {0.85f, 0.87f, 0.9f},
              kTrim);
        float xm = side * (w + 0.25f);
        block(m, {std::min(side * w, xm), 2.3f, f - 0.22f},
              {std::max(side * w, xm), 2.34f, f - 0.18f}, dark, kTrim);
        block(m, {xm - 0.05f, 1.85f, f - 0.25f}, {xm + 0.05f, 2.32f, f - 0.1f}, dark, kTrim);
    }
    // The roof, with a rim and perhaps a pod.
    m.quad({-w, kRoof, r}, {-w, kRoof, f}, {w, kRoof, f}, {w, kRoof, r}, s.roof, kTrim);
    m.quad({-w + 0.04f, kRoof - 0.04f, r}, {w - 0.04f, kRoof - 0.04f, r},
           {w - 0.04f, kRoof - 0.04f, f}, {-w + 0.04f, kRoof - 0.04f, f}, inside, kTrim);
    if (s.roof_pod) block(m, {-0.85f, kRoof, -2.4f}, {0.85f, kRoof + 0.28f, 1.2f}, s.roof, kTrim);
    // The skirt's underside.
    m.quad({-w, kSkirt, r}, {w, kSkirt, r}, {w, kSkirt, f}, {-w, kSkirt, f}, dark, kTrim);
}

MeshData bus_body(const BusStyle& s) {
    MeshBuilder m;
    kit::VehicleTuning t;
    sides(m, s, t);
    ends(m, s);
    MeshData out = m.take();
    out.submeshes.resize(3);
    return out;
}

// Axle along x: a tyre, a pale hub and five spokes that show it turning.
MeshData bus_wheel(float radius) {
    MeshBuilder m;
    const Quat axle = Quat::euler(0, 0, 90);
    m.append(shapes::cylinder(radius, 0.32f, 14, {0.1f, 0.1f, 0.1f}), {}, axle);
    m.append(shapes::cylinder(radius * 0.58f, 0.34f, 10, {0.78f, 0.78f, 0.8f}), {}, axle);
    for (int k = 0; k < 5; ++k) {
        Quat turn = Quat::axis_angle({1, 0, 0}, 72.0f * float(k));
        for (float side : {-1.0f, 1.0f})
            m.append(shapes::box({0.02f, radius * 0.45f, 0.07f}, {0.3f, 0.3f, 0.32f}),
                     Vec3{side * 0.175f, 0, 0} + turn * Vec3{0, radius * 0.3f, 0}, turn);
    }
    return m.take();
}

// The door leaf, centred on its origin: a dark frame and two panes (sub-mesh 1).
MeshData bus_door() {
    MeshBuilder m;
    block(m, {-0.04f, -1.1f, -0.55f}, {0.04f, 1.1f, 0.55f}, {0.15f, 0.15f, 0.16f}, 0);
    const Color tint{1, 1, 1};
    for (float z0 : {-0.48f, 0.04f}) {
        float z1 = z0 + 0.44f, x = 0.045f;
        m.quad({x, -0.95f, z1}, {x, -0.95f, z0}, {x, 0.98f, z0}, {x, 0.98f, z1}, tint, 1);
    }
    return m.take();
}

// A blade rising from its pivot (the origin) across the windscreen.
MeshData wiper_blade() {
    MeshBuilder m;
    block(m, {-0.015f, 0, -0.03f}, {0.015f, 1.05f, 0.0f}, {0.08f, 0.08f, 0.08f});
    block(m, {-0.05f, -0.05f, -0.03f}, {0.05f, 0.05f, 0.01f}, {0.2f, 0.2f, 0.2f});
    return m.take();
}

MeshData fan_blades() {
    MeshBuilder m;
    const Color grey{0.6f, 0.6f, 0.62f};
    block(m, {-0.5f, -0.01f, -0.06f}, {0.5f, 0.01f, 0.06f}, grey);
    block(m, {-0.06f, -0.01f, -0.5f}, {0.06f, 0.01f, 0.5f}, grey);
    return m.take();
}

std::string numbered(const char* stem, int index) {
    return stem + std::to_string(((index % kBusLooks) + kBusLooks) % kBusLooks);
}

engine::Material& material(engine::Engine& e, GameObject& holder, const char* name, Color color,
                           std::string texture) {
    auto& m = e.create_object(name, &holder).add_component<engine::Material>();
    m.name = name;
    m.color = color;
    m.main_texture = std::move(texture);
    return m;
}

engine::MeshRenderer& draw(GameObject& o, std::string mesh,
                           std::vector<engine::Ref<engine::Material>> materials) {
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.materials = std::move(materials);
    return r;
}

}  // namespace

std::string bus_look_name(int index) {
    return style(index).name;
}

engine::Color bus_look_colour(int index) {
    return style(index).body;
}

void add_bus_looks(engine::Engine& engine) {
    auto& meshes = engine.system<engine::MeshLibrary>();
    auto& textures = engine.system<engine::TextureLibrary>();
    auto add = [&](const std::string& name, auto make) {
        if (!meshes.find(name)) meshes.add(name, std::make_shared<MeshData>(make()));
    };
    for (int i = 0; i < kBusLooks; ++i) {
        add(numbered("bus_body_", i), [&] { return bus_body(style(i)); });
        std::string livery_name = numbered("bus_livery_", i);
        if (!textures.find(livery_name)) textures.add(livery_name, livery_texture(style(i)));
    }
    add("bus_wheel", [] { return bus_wheel(kit::VehicleTuning{}.wheel_radius); });
    add("bus_door", bus_door);
    add("wiper_blade", wiper_blade);
    add("fan_blades", fan_blades);
}

BusLookParts dress_bus(engine::Engine& e, GameObject& bus, int index) {
    add_bus_looks(e);
    BusLookParts parts;
    GameObject& holder = e.create_object("Bus_Materials", &bus);
    parts.paint = &material(e, holder, "Bus_Paint", {1, 1, 1, 1}, numbered("bus_livery_", index));
    parts.glass = &material(e, holder, "Bus_Glass", {0.3f, 0.42f, 0.5f, 0.6f}, "");
    parts.trim = &material(e, holder, "Bus_Trim", {1, 1, 1, 1}, "");

    GameObject& body = e.create_object("Bus_Look", &bus);
    draw(body, numbered("bus_body_", index), {parts.paint, parts.glass, parts.trim});
    parts.body = &body;

    const kit::VehicleTuning t;
    const std::array<const char*, 4> names = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * t.half_track;
        float z = i < 2 ? t.front_axle : t.rear_axle;
        GameObject& wheel = e.create_object(names[std::size_t(i)], &bus);
        wheel.transform().set_local_position({x, t.wheel_radius, z});
        draw(wheel, "bus_wheel", {parts.trim});
        parts.wheels[std::size_t(i)] = &wheel;
    }

    GameObject& door = e.create_object("Bus_Door", &bus);
    door.transform().set_local_position(kBusDoor);
    GameObject& leaf = e.create_object("Panel", &door);
    leaf.transform().set_local_position(kDoorLeafShut);
    draw(leaf, "bus_door", {parts.trim, parts.glass});
    parts.door = &door;
    parts.door_leaf = &leaf;

    // The brake lamps: bright red panes just behind the rear lamps, lit while the driver brakes.
    auto& red = material(e, holder, "Bus_BrakeLamp", {1, 0.08f, 0.05f, 1}, "");
    red.enable_keyword("_EMISSION");
    GameObject& brake_lamps = e.create_object("Bus_BrakeLamps", &bus);
    for (float x : {-1.05f, 1.05f}) {
        GameObject& lamp = e.create_object("Lamp", &brake_lamps);
        lamp.transform().set_local_position({x, 1.08f, -kHalfLength - 0.07f});
        lamp.transform().set_local_scale({0.32f, 0.46f, 0.04f});
        draw(lamp, "cube", {&red});
    }
    brake_lamps.set_active(false);
    bus.add_component<kit::BrakeLamps>().lamps = &brake_lamps;
    return parts;
}

}  // namespace game::look
