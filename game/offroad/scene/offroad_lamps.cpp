// Lamps along the dirt road of the two dark off-road levels: wooden posts every 45 m, on
// alternate sides, whose lamps shine on the road near the bus and are dark from 50 m away
// (`LightLOD`), their glass glowing with their light. Beside the start of each of those levels
// the yard's floodlight shines on the bus through the level's opening, then stutters and fades
// out about 15 s in (`LightAnimation`, switching the light off at the curve's end).
#include <array>
#include <cstddef>

#include "engine/render/light.h"
#include "game/offroad/scene/offroad_build.h"
#include "game/world/LightAnimation.h"
#include "game/world/LightLOD.h"

namespace game::offroad {

namespace {

// The off-road levels lit as night falls (by LevelNO): the dusk and the fog levels.
constexpr std::array<int, 2> kLampLevels = {1, 6};
constexpr float kFirstLamp = 30, kLampSpacing = 45;  // metres along the route
constexpr float kPostHeight = 5, kArm = 1.3f;
constexpr float kVerge = 1.2f;  // metres beyond the road's edge
const engine::Color kLampLight{0.8f, 0.6f, 0.36f, 1};
const engine::Color kGlassColor{1, 0.9f, 0.7f, 1};
const Vec3 kGlassAt{0, -0.02f, 0}, kGlassSize{0.38f, 0.04f, 0.46f};

// The light under a lamp's head, looking down in a wide cone; a child of the lamp.
engine::Light& light_under(Build& b, GameObject& lamp, float range, float spot_angle,
                           Quat aim = Quat::euler(90, 0, 0)) {
    GameObject& source = make(b.e, "Light", &lamp, {0, -0.05f, 0}, aim);
    auto& light = source.add_component<engine::Light>();
    light.type = engine::LightType::spot;
    light.color = kLampLight;
    light.range = range;
    light.spot_angle = spot_angle;
    light.intensity = 0;
    return light;
}

// A wooden post on the verge at `foot`, its arm reaching `toward` the road, with the lamp's head
// at the arm's end; answers the lamp: the underside of the head, facing along the arm.
GameObject& post(Build& b, GameObject& parent, std::string name, Vec3 foot, Vec3 toward) {
    GameObject& root = make(b.e, std::move(name), &parent, foot, facing(toward));
    GameObject& pole = make(b.e, "Pole", &root, {0, kPostHeight / 2, 0});
    pole.transform().set_local_scale({0.2f, kPostHeight / 2, 0.2f});  // the cylinder is 2 m tall
    draw(pole, "cylinder", b.palette.wood);
    GameObject& arm = make(b.e, "Arm", &root, {0, kPostHeight - 0.1f, kArm / 2});
    arm.transform().set_local_scale({0.12f, 0.12f, kArm});
    draw(arm, "cube", b.palette.wood);
    GameObject& head = make(b.e, "Head", &root, {0, kPostHeight - 0.15f, kArm});
    head.transform().set_local_scale({0.45f, 0.2f, 0.55f});
    draw(head, "cube", b.palette.stone);
    return make(b.e, "Lamp", &root, {0, kPostHeight - 0.25f, kArm});
}

// Bright through the level's opening, a stutter, then fading to nothing: the light goes off.
engine::Curve floodlight_curve(float bright) {
    return {{{0, bright},
             {14, bright},
             {14.1f, 0.3f * bright},
             {14.25f, bright},
             {15, bright},
             {17, 0}}};
}

void level_lamps(Build& b, int n, const engine::Ref<engine::Material>& glass) {
    const LevelLayout* layout = b.map.level(n);
    if (!layout || layout->route.size() < 2 || std::size_t(n) >= b.g.levels.size() ||
        !b.g.levels[std::size_t(n)])
        return;
    GameObject& root = make(b.e, "Road_Lamps", &*b.g.levels[std::size_t(n)]);
    const Route route(layout->route);
    const float verge = b.ground.terrain().road_width / 2 + kVerge;
    auto foot_at = [&](float along, float side) {
        RoutePoint p = route.point(along);
        Vec3 foot = p.position + right_of(p.forward) * (side * verge);
        foot.y = b.ground.height(foot.x, foot.z);
        return std::pair{foot, right_of(p.forward) * -side};
    };
    int i = 0;
    for (float along = kFirstLamp; along < route.length() - 10; along += kLampSpacing, ++i) {
        auto [foot, toward] = foot_at(along, i % 2 ? -1.0f : 1.0f);
        GameObject& lamp = post(b, root, indexed("Lamp_Post", i), foot, toward);
        engine::Light& light = light_under(b, lamp, 16, 130);
        auto& lod = light.game_object().add_component<LightLOD>();
        lod.target = b.g.bus;
        parts::glowing_glass(b.e, lamp, light, glass, lod.Intensity, kGlassAt, kGlassSize);
    }

    // The yard's floodlight beside the start, aimed along the road the bus leaves by.
    auto [foot, toward] = foot_at(kStartDistance - 10, 1);
    GameObject& flood = post(b, root, "Yard_Floodlight", foot, toward);
    RoutePoint start = route.point(kStartDistance);
    Quat aim =
        Quat::look_rotation(start.position + start.forward * 20 - flood.transform().position());
    engine::Light& light =
        light_under(b, flood, 40, 70, flood.transform().rotation().conjugate() * aim);
    auto& fade = light.game_object().add_component<LightAnimation>();
    fade.lightIntenseCurve = floodlight_curve(4);
    fade.m_DefaultIntensity = 4;
    fade.disableOnAnimEnd = true;
    parts::glowing_glass(b.e, flood, light, glass, 4, kGlassAt, kGlassSize);
}

}  // namespace

void build_lamps(Build& b) {
    engine::Ref<engine::Material> glass;
    for (int n : kLampLevels) {
        if (std::size_t(n) >= b.g.levels.size() || !b.g.levels[std::size_t(n)]) continue;
        if (!glass) {
            auto& m = make(b.e, "Lamp_Glass").add_component<engine::Material>();
            m.name = "Lamp_Glass";
            m.color = kGlassColor;
            m.enable_keyword("_EMISSION");
            glass = &m;
        }
        level_lamps(b, n, glass);
    }
}

}  // namespace game::offroad
