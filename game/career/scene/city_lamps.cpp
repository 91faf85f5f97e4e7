// The street lamps of the rain level: every lamp post along the level's route shines down on the
// road from under its head, brightest beside the bus and dark from 50 m away (`LightLOD`), its
// glass glowing with its light; one lamp a little way along the level's route is faulty and
// flickers (`LightAnimation`, looping).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/light.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/world/LightAnimation.h"
#include "game/world/LightLOD.h"

namespace game::city {

namespace {

constexpr int kRainLevel = 1;
constexpr float kFaultyLampAlong = 70;  // metres along the rain level's route
constexpr float kFaultyBright = 3;
// Lamps farther than this from the route stay unlit: the bus passes them only off its way, and
// every lit lamp costs the frame a little even while dark.
constexpr float kRouteReach = 60;
const engine::Color kLampLight{0.75f, 0.56f, 0.34f, 1};
const Vec3 kGlassSize{0.5f, 0.08f, 0.9f};

// The lamp's light, under its head, pointing down in a wide cone.
engine::Light& lamp_light(GameObject& o) {
    auto& light = o.add_component<engine::Light>();
    light.type = engine::LightType::spot;
    light.color = kLampLight;
    light.range = 18;
    light.spot_angle = 130;
    light.intensity = 0;
    return light;
}

// The lamp's glass, just under its head along its arm.
void glass(Build& b, GameObject& lamp, engine::Light& light, engine::Ref<engine::Material> m,
           float full_intensity) {
    parts::glowing_glass(b.e, lamp, light, std::move(m), full_intensity,
                         {0, -0.04f, 0.25f - kGlassSize.z / 2}, kGlassSize);
}

// A tired lamp: bright, a stutter of flickers, bright again, then a long dip, over 4 s.
engine::Curve flicker_curve(float bright) {
    const float low = 0.15f * bright;
    return {{{0, bright},
             {1.6f, bright},
             {1.65f, low},
             {1.72f, bright},
             {1.8f, low},
             {1.86f, 0.8f * bright},
             {2.6f, bright},
             {2.7f, 0},
             {3.3f, 0},
             {3.45f, 0.6f * bright},
             {3.55f, 0.2f * bright},
             {4, bright}}};
}

float distance_to_route(const std::vector<Vec3>& route, Vec3 p) {
    float best = 1e30f;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        Vec3 a = route[i], d = route[i + 1] - a;
        float len2 = d.x * d.x + d.z * d.z;
        float t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.z - a.z) * d.z) / len2, 0.0f, 1.0f)
                           : 0.0f;
        Vec3 q = a + d * t;
        best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
    }
    return best;
}

const look::LampPost* nearest(const std::vector<look::LampPost>& posts, Vec3 to) {
    const look::LampPost* best = nullptr;
    for (const look::LampPost& p : posts)
        if (!best || distance(p.foot, to) < distance(best->foot, to)) best = &p;
    return best;
}

}  // namespace

void build_lamps(Build& b) {
    if (b.g.Levels.size() <= kRainLevel || !b.g.Levels[kRainLevel]) return;
    GameObject& level = *b.g.Levels[kRainLevel];
    const LevelLayout* layout = b.map.level(kRainLevel);
    if (!layout || layout->route.size() < 2) return;
    std::vector<look::LampPost> posts;
    for (const look::LampPost& p : look::lamp_posts(look::plan_streets(b.map)))
        if (distance_to_route(layout->route, p.foot) <= kRouteReach) posts.push_back(p);

    auto& glass_material = make(b.e, "Lamp_Glass", &level).add_component<engine::Material>();
    glass_material.name = "Lamp_Glass";
    glass_material.color = {1, 0.93f, 0.78f, 1};
    glass_material.enable_keyword("_EMISSION");

    const look::LampPost* faulty =
        nearest(posts, Route(layout->route, b.map).at(kFaultyLampAlong).position);

    GameObject& lamps = make(b.e, "Street_Lamps", &level);
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const look::LampPost& post = posts[i];
        // The lamp faces along its arm; its light looks straight down.
        GameObject& lamp =
            make(b.e, indexed("Lamp", int(i)), &lamps, post.head(), facing(post.toward_road));
        GameObject& source = make(b.e, "Light", &lamp, {}, Quat::euler(90, 0, 0));
        engine::Light& light = lamp_light(source);
        if (&post == faulty) {
            lamp.set_name("Faulty_Lamp");
            auto& flicker = source.add_component<LightAnimation>();
            flicker.lightIntenseCurve = flicker_curve(kFaultyBright);
            flicker.m_DefaultIntensity = kFaultyBright;
            flicker.m_LoopAnimation = true;
            glass(b, lamp, light, &glass_material, kFaultyBright);
            continue;
        }
        auto& lod = source.add_component<LightLOD>();
        lod.target = b.g.Bus_Player;
        glass(b, lamp, light, &glass_material, lod.Intensity);
    }
}

}  // namespace game::city
