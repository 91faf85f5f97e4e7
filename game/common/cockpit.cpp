#include "game/common/cockpit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture_camera.h"
#include "game/common/scene_parts.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
namespace shapes = engine::shapes;

constexpr float kWheelLock = 180;  // degrees the wheel turns each way at full lock
constexpr float kWheelRadius = 0.21f;
constexpr Vec3 kWheelHub{-0.7f, 1.55f, 5.65f};
constexpr float kColumnTilt = 40;  // the column leans this far from level, down into the dash
// The speed's digits on the hood's face ahead of the driver, facing the seat.
constexpr Vec3 kDigitsAt{-0.7f, 1.815f, 5.89f};
constexpr float kDigitHeight = 0.05f, kDigitWidth = 0.03f, kDigitPitch = 0.044f;
constexpr float kSegment = 0.008f;  // a segment's thickness

constexpr Color kDash{0.14f, 0.15f, 0.17f}, kTrim{0.22f, 0.23f, 0.25f}, kRim{0.08f, 0.08f, 0.09f};
constexpr Color kFrame{0.1f, 0.1f, 0.11f}, kScreen{0.02f, 0.03f, 0.03f};

constexpr int kSegmentsOf[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The driver's eye, as the chase rig's cockpit view places it.
constexpr Vec3 kEye{-0.7f, 2.05f, 5.0f};
// The two mirrors hang on arms ahead of the windscreen's top corners, where the driver sees
// them through the glass at any screen shape: the door side's about 34 degrees to the right of
// straight ahead, the driver's side's about 15 degrees to the left, clear of the body's pillar.
// Each shows its camera's picture: beside the body at the front, looking back along the flank.
struct MirrorSpot {
    const char* name;
    const char* texture;
    float corner;  // x of the windscreen's corner the arm leaves from
    Vec3 glass;    // the glass's middle
    Vec3 camera;
    float outward;  // degrees the camera turns away from the body
    int phase;      // the frame of two it draws in
};
constexpr MirrorSpot kMirrors[] = {
    {.name = "Left_Mirror",
     .texture = "cockpit_mirror_left",
     .corner = -1.28f,
     .glass = {-1.33f, 2.02f, 7.4f},
     .camera = {-1.5f, 2.3f, 5.9f},
     .outward = -8,
     .phase = 0},
    {.name = "Right_Mirror",
     .texture = "cockpit_mirror_right",
     .corner = 1.28f,
     .glass = {1.1f, 1.95f, 7.6f},
     .camera = {1.5f, 2.3f, 5.9f},
     .outward = 8,
     .phase = 1},
};
constexpr float kGlassWidth = 0.3f, kGlassHeight = 0.45f;
constexpr float kArmHeight = 2.55f;  // the arms run forward at the windscreen's top
// The mirrors' pictures: tall like the glass, small, and each drawn every other frame.
constexpr int kMirrorWidth = 128, kMirrorHeight = 192;
constexpr float kMirrorFieldOfView = 40, kMirrorFarPlane = 150;
constexpr Color kMirrorBlank{0.62f, 0.7f, 0.78f};

// Which way the glass at `at` looks: towards the driver's eye, level.
Quat facing_eye(Vec3 at) {
    return Quat::look_rotation({at.x - kEye.x, 0, at.z - kEye.z}, {0, 1, 0});
}

// A box from corner `lo` to corner `hi`.
void block(shapes::MeshBuilder& m, Vec3 lo, Vec3 hi, Color c) {
    m.append(shapes::box(hi - lo, c), (lo + hi) / 2);
}

// The dashboard, the hood with the digits' dark screen, the windscreen's frame and the mirrors'
// arms and housings, in the bus's frame.
engine::MeshData dash_mesh() {
    shapes::MeshBuilder m;
    block(m, {-1.25f, 0.9f, 5.85f}, {1.25f, 1.7f, 6.05f}, kDash);
    block(m, {-1.25f, 1.7f, 5.85f}, {1.25f, 1.72f, 6.05f}, kTrim);
    block(m, {-0.3f, 0.9f, 5.55f}, {0.9f, 1.55f, 5.85f}, kDash);  // the console by the door
    block(m, {-0.95f, 1.72f, 5.91f}, {-0.45f, 1.86f, 6.02f}, kDash);
    block(m, {-0.79f, 1.78f, 5.9f}, {-0.61f, 1.85f, 5.91f}, kScreen);
    block(m, {-0.72f, 1.2f, 5.7f}, {-0.68f, 1.55f, 5.85f}, kTrim);  // the column's foot
    for (float side : {-1.0f, 1.0f}) {
        block(m, {side > 0 ? 1.12f : -1.28f, 1.75f, 5.95f}, {side > 0 ? 1.28f : -1.12f, 2.7f, 6.1f},
              kFrame);
    }
    block(m, {-1.28f, 2.45f, 5.95f}, {1.28f, 2.7f, 6.1f}, kFrame);
    // Each mirror's arm runs forward from the windscreen's corner, then across and down to the
    // housing behind the glass.
    constexpr float kArm = 0.04f;
    for (const MirrorSpot& spot : kMirrors) {
        const Vec3 g = spot.glass;
        const float top = g.y + kGlassHeight / 2 + 0.02f;
        block(m, {spot.corner - kArm, kArmHeight - kArm, 6.0f},
              {spot.corner + kArm, kArmHeight, g.z + 0.1f}, kFrame);
        block(m, {std::min(spot.corner, g.x) - kArm, kArmHeight - kArm, g.z + 0.06f},
              {std::max(spot.corner, g.x) + kArm, kArmHeight, g.z + 0.1f}, kFrame);
        block(m, {g.x - kArm / 2, top, g.z + 0.04f}, {g.x + kArm / 2, kArmHeight, g.z + 0.08f},
              kFrame);
        const Quat turn = facing_eye(g);
        m.append(shapes::box({kGlassWidth + 0.05f, kGlassHeight + 0.05f, 0.05f}, kFrame),
                 g + turn * Vec3{0, 0, 0.035f}, turn);
    }
    return m.take();
}

// The mirrors' glass, facing the driver: sub-mesh 0 the left one, 1 the right one. Each shows
// its camera's picture upright, the picture's left at the glass's left as the driver sees it.
engine::MeshData mirror_mesh() {
    shapes::MeshBuilder m;
    const Color glass{1, 1, 1};
    int submesh = 0;
    for (const MirrorSpot& spot : kMirrors) {
        const Quat turn = facing_eye(spot.glass);
        const Vec3 right = turn * Vec3{kGlassWidth / 2, 0, 0};
        const Vec3 up{0, kGlassHeight / 2, 0};
        const Vec3 g = spot.glass;
        m.quad(g + right - up, g - right - up, g - right + up, g + right + up, glass, submesh++,
               {1, 1}, {0, 1}, {0, 0}, {1, 0});
    }
    return m.take();
}

// The wheel in its own frame, the column along z: a rim of short bars, three spokes and a hub.
engine::MeshData wheel_mesh() {
    shapes::MeshBuilder m;
    constexpr int kBars = 18;
    const float bar = 2 * kWheelRadius * std::tan(std::numbers::pi_v<float> / kBars) + 0.01f;
    for (int i = 0; i < kBars; ++i) {
        float a = 360.0f * float(i) / kBars;
        Quat turn = Quat::euler(0, 0, a);
        m.append(shapes::box({bar, 0.032f, 0.035f}, kRim), turn * Vec3{0, kWheelRadius, 0}, turn);
    }
    for (float a : {90.0f, 210.0f, 330.0f}) {
        Quat turn = Quat::euler(0, 0, a);
        m.append(shapes::box({0.03f, kWheelRadius, 0.02f}, kTrim),
                 turn * Vec3{0, kWheelRadius / 2, 0.01f}, turn);
    }
    m.append(shapes::cylinder(0.05f, 0.05f, 8, kTrim), {0, 0, 0.02f}, Quat::euler(90, 0, 0));
    return m.take();
}

void add_meshes(engine::Engine& e) {
    auto& meshes = e.system<engine::MeshLibrary>();
    auto add = [&](const char* name, engine::MeshData (*make)()) {
        if (!meshes.find(name)) meshes.add(name, std::make_shared<engine::MeshData>(make()));
    };
    add("cockpit_dash", &dash_mesh);
    add("cockpit_wheel", &wheel_mesh);
    add("cockpit_mirrors", &mirror_mesh);
    if (!meshes.find("cockpit_segment"))
        meshes.add("cockpit_segment", std::make_shared<engine::MeshData>(shapes::box({1, 1, 1})));
}

engine::Material& material(GameObject& holder, const char* name, Color c, bool glowing) {
    auto& m = parts::make(holder.engine(), name, &holder).add_component<engine::Material>();
    m.name = name;
    m.color = c;
    if (glowing) m.enable_keyword("_EMISSION");
    return m;
}

// Segment k of a digit: where its middle is and its size, in the digit's frame (x right, y up).
std::pair<Vec3, Vec3> segment(int k) {
    const float w = kDigitWidth, h = kDigitHeight / 2;
    const Vec3 across{w, kSegment, kSegment}, down{kSegment, h, kSegment};
    switch (k) {
        case 0:
            return {{0, h, 0}, across};
        case 1:
            return {{w / 2, h / 2, 0}, down};
        case 2:
            return {{w / 2, -h / 2, 0}, down};
        case 3:
            return {{0, -h, 0}, across};
        case 4:
            return {{-w / 2, -h / 2, 0}, down};
        case 5:
            return {{-w / 2, h / 2, 0}, down};
        default:
            return {{0, 0, 0}, across};
    }
}

}  // namespace

int Cockpit::segments_of(int digit) {
    return digit >= 0 && digit <= 9 ? kSegmentsOf[digit] : 0;
}

float Cockpit::wheel_turn(float steer_angle, float lock) {
    if (lock <= 0) return 0;
    return std::clamp(steer_angle / lock, -1.0f, 1.0f) * kWheelLock;
}

void Cockpit::show_speed(int kmh) {
    if (kmh == shown_) return;
    shown_ = kmh;
    const int places[3] = {kmh / 100 % 10, kmh / 10 % 10, kmh % 10};
    for (std::size_t d = 0; d < digits.size(); ++d) {
        // No leading zeros: the units always show.
        bool blank = (d == 0 && kmh < 100) || (d == 1 && kmh < 10);
        int lit = blank ? 0 : segments_of(places[d]);
        for (std::size_t k = 0; k < 7; ++k)
            if (GameObject* s = digits[d][k].get()) s->set_active((lit >> k) & 1);
    }
}

void Cockpit::late_update() {
    kit::VehicleController* bus = kit::VehicleKit::instance().active_vehicle();
    float speed = bus ? bus->speed_kmh() : 0;
    show_speed(std::min(999, int(std::lround(speed))));
    if (GameObject* w = wheel.get()) {
        float turn = bus ? wheel_turn(bus->steer_angle(), bus->steer_lock_at(speed)) : 0;
        w->transform().set_local_rotation(Quat::euler(kColumnTilt, 0, 0) *
                                          Quat::euler(0, 0, -turn));
    }
}

void Cockpit::bind(engine::ClassBuilder<Cockpit>& b) {
    b.field("wheel", &Cockpit::wheel);
}

REGISTER_CLASS(Cockpit, "Cockpit") {
    Cockpit::bind(b);
}

engine::GameObject& build_cockpit(engine::Engine& e, kit::ChaseCamera& rig) {
    add_meshes(e);
    GameObject& root = parts::make(e, "Cockpit", &rig.game_object());
    GameObject& holder = parts::make(e, "Cockpit_Materials", &root);
    engine::Ref<engine::Material> look = &material(holder, "Cockpit_Look", {1, 1, 1}, false);
    engine::Ref<engine::Material> lit = &material(holder, "Cockpit_Digits", {0.4f, 1, 0.55f}, true);
    parts::draw(parts::make(e, "Dash", &root), "cockpit_dash", look).cast_shadows = false;
    std::vector<engine::Ref<engine::Material>> glass;
    for (const MirrorSpot& spot : kMirrors) {
        engine::Material& shows = material(holder, spot.name, {1, 1, 1}, true);
        shows.main_texture = spot.texture;
        glass.emplace_back(&shows);
        GameObject& eye =
            parts::make(e, spot.name, &root, spot.camera, Quat::euler(4, 180 - spot.outward, 0));
        auto& camera = eye.add_component<engine::TextureCamera>();
        camera.texture = spot.texture;
        camera.width = kMirrorWidth;
        camera.height = kMirrorHeight;
        camera.field_of_view = kMirrorFieldOfView;
        camera.far_plane = kMirrorFarPlane;
        camera.mirrored = true;
        camera.every = 2;
        camera.phase = spot.phase;
        camera.blank = kMirrorBlank;
        camera.make_texture();  // the glass names it from the start, drawn or not
    }
    auto& mirrors = parts::draw(parts::make(e, "Mirrors", &root), "cockpit_mirrors", glass[0]);
    mirrors.materials = glass;
    mirrors.cast_shadows = false;
    mirrors.local_lights = false;

    auto& cockpit = root.add_component<Cockpit>();
    GameObject& wheel =
        parts::make(e, "Steering_Wheel", &root, kWheelHub, Quat::euler(kColumnTilt, 0, 0));
    parts::draw(wheel, "cockpit_wheel", look).cast_shadows = false;
    cockpit.wheel = &wheel;

    // The digits face the seat: +z of their frame points away from the driver, +x to the right.
    GameObject& screen = parts::make(e, "Speed_Digits", &root, kDigitsAt, Quat::euler(-8, 0, 0));
    for (std::size_t d = 0; d < cockpit.digits.size(); ++d) {
        Vec3 at{(float(d) - 1) * kDigitPitch, 0, 0};
        for (std::size_t k = 0; k < 7; ++k) {
            auto [middle, size] = segment(int(k));
            GameObject& s = parts::make(e, "Segment", &screen, at + middle);
            s.transform().set_local_scale(size);
            auto& r = parts::draw(s, "cockpit_segment", lit);
            r.cast_shadows = false;
            r.local_lights = false;
            cockpit.digits[d][k] = &s;
        }
    }
    rig.cockpit = &root;
    root.set_active(rig.view() == kit::ChaseCamera::View::cockpit);
    return root;
}

}  // namespace game
