// Which point and spot lights a frame shades with (those that reach the view, nearest the camera
// first, as many as there are slots), and lamp glass whose glow follows its light.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/light_glow.h"
#include "engine/render/local_lights.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Light;
using engine::LightType;
using engine::Quat;
using engine::Vec3;

struct LampSpec {
    const char* name;
    Vec3 at;
    LightType type = LightType::point;
    float intensity = 1;
    float range = 10;
    bool enabled = true;
    bool active = true;
    float spot_angle = 30;
};

struct SelectionCase {
    const char* what;
    std::vector<LampSpec> lamps;
    std::size_t slots;
    std::vector<std::string> chosen;  // in the order the frame gets them
};

// The camera stands at the origin looking along +z, 60 degrees high, 16:10.
TEST(LocalLights, TheLightsThatReachTheViewNearestFirst) {
    const SelectionCase cases[] = {
        {"near first",
         {{"far", {0, 0, 30}}, {"near", {0, 0, 10}}, {"mid", {0, 0, 20}}},
         8,
         {"near", "mid", "far"}},
        {"behind the camera: only what reaches forward",
         {{"behind, out of reach", {0, 0, -20}}, {"behind, reaching", {0, 0, -5}}},
         8,
         {"behind, reaching"}},
        // 100 m aside at 10 m ahead lies 67 m outside the view's side.
        {"beside the view", {{"wide", {100, 0, 10}}}, 8, {}},
        {"beside the view, reaching in",
         {{"wide, long reach", {100, 0, 10}, LightType::point, 1, 70}},
         8,
         {"wide, long reach"}},
        {"switched off or dark",
         {{"disabled", {0, 0, 5}, LightType::point, 1, 10, false},
          {"inactive", {0, 0, 5}, LightType::point, 1, 10, true, false},
          {"dark", {0, 0, 5}, LightType::point, 0},
          {"negative", {0, 0, 5}, LightType::point, -2},
          {"no range", {0, 0, 5}, LightType::point, 1, 0},
          {"closed cone", {0, 0, 5}, LightType::spot, 1, 10, true, true, 0},
          {"lit", {0, 0, 6}}},
         8,
         {"lit"}},
        {"the sun is not a local light",
         {{"sun", {0, 0, 5}, LightType::directional}, {"spot", {0, 0, 8}, LightType::spot}},
         8,
         {"spot"}},
        {"more lights than slots: the nearest stay",
         {{"l40", {0, 0, 40}},
          {"l5", {0, 0, 5}},
          {"l35", {0, 0, 35}},
          {"l10", {0, 0, 10}},
          {"l15", {0, 0, 15}}},
         3,
         {"l5", "l10", "l15"}},
        {"equal distances keep their order",
         {{"left", {-3, 0, 12}}, {"right", {3, 0, 12}}, {"ahead", {0, 0, 2}}},
         2,
         {"ahead", "left"}},
        {"no slots", {{"any", {0, 0, 5}}}, 0, {}},
    };
    engine::Mat4 view_proj =
        engine::perspective(60, 1.6f, 0.3f, 500) * engine::view_matrix({}, Quat{});
    engine::Frustum view = engine::Frustum::of(view_proj);
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        std::vector<const Light*> lights;
        for (const LampSpec& s : c.lamps) {
            engine::GameObject& o = e.create_object(s.name);
            o.transform().set_local_position(s.at);
            auto& l = o.add_component<Light>();
            l.type = s.type;
            l.intensity = s.intensity;
            l.range = s.range;
            l.spot_angle = s.spot_angle;
            l.set_enabled(s.enabled);
            o.set_active(s.active);
            lights.push_back(&l);
        }
        std::vector<std::string> chosen;
        for (const engine::LocalLight& l : engine::select_local_lights(lights, view, {}, c.slots))
            chosen.push_back(l.light->game_object().name());
        EXPECT_EQ(chosen, c.chosen);
    }
}

// A spot light shines along its object's forward axis, its cone's edge softening inside its
// angle; a point light shines every way. The colour carries the intensity.
TEST(LocalLights, SpotsCarryTheirConeAndAxisPointsShineAllRound) {
    engine::Engine e;
    engine::GameObject& s = e.create_object("Spot");
    s.transform().set_local_position({0, 6, 10});
    s.transform().set_local_rotation(Quat::euler(90, 0, 0));  // straight down
    auto& spot = s.add_component<Light>();
    spot.type = LightType::spot;
    spot.spot_angle = 60;
    spot.intensity = 2;
    spot.color = {1, 0.5f, 0.25f, 1};
    auto& point = e.create_object("Point").add_component<Light>();
    point.transform().set_local_position({0, 0, 12});
    point.intensity = 3;

    std::vector<const Light*> lights = {&spot, &point};
    engine::Frustum view = engine::Frustum::of(engine::perspective(60, 1.6f, 0.3f, 500) *
                                               engine::view_matrix({}, Quat{}));
    std::vector<engine::LocalLight> chosen = engine::select_local_lights(lights, view, {});
    ASSERT_EQ(chosen.size(), 2u);
    const engine::LocalLight& a = chosen[0];
    EXPECT_EQ(a.light, &spot);
    EXPECT_NEAR(a.direction.y, -1, 1e-5f);
    EXPECT_NEAR(a.cos_outer, std::cos(30 * 3.14159265f / 180), 1e-5f);
    EXPECT_GT(a.cos_inner, a.cos_outer);
    EXPECT_LT(a.cos_inner, 1);
    EXPECT_NEAR(a.color.x, 2, 1e-6f);
    EXPECT_NEAR(a.color.y, 1, 1e-6f);
    EXPECT_NEAR(a.color.z, 0.5f, 1e-6f);
    EXPECT_EQ(a.range, 10);
    const engine::LocalLight& b = chosen[1];
    EXPECT_EQ(b.light, &point);
    // A point light's cone takes every direction: its cosines lie below -1.
    EXPECT_LT(b.cos_inner, -1 + 1e-6f);
    EXPECT_LT(b.cos_outer, b.cos_inner);
    EXPECT_NEAR(b.color.x, 3, 1e-6f);
}

struct GlowCase {
    const char* what;
    float intensity;
    bool light_on;
    float full_intensity, unlit;
    float emission;
};

TEST(LightGlow, TheGlassGlowsWithItsLight) {
    const GlowCase cases[] = {
        {"full", 4, true, 4, 0, 1},
        {"brighter than full", 9, true, 4, 0, 1},
        {"half", 2, true, 4, 0, 0.5f},
        {"half, over an unlit glow", 2, true, 4, 0.2f, 0.6f},
        {"dark", 0, true, 4, 0.2f, 0.2f},
        {"negative intensity", -1, true, 4, 0, 0},
        {"switched off", 4, false, 4, 0.1f, 0.1f},
        {"no full intensity: lit or not", 0.01f, true, 0, 0, 1},
        {"unlit glow above 1 is held to 1", 0, true, 4, 3, 1},
    };
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        engine::GameObject& lamp = e.create_object("Lamp");
        auto& light = lamp.add_component<Light>();
        light.intensity = c.intensity;
        light.set_enabled(c.light_on);
        auto& glass = e.create_object("Glass", &lamp).add_component<engine::MeshRenderer>();
        auto& glow = lamp.add_component<engine::LightGlow>();
        glow.light = &light;
        glow.glass = &glass;
        glow.full_intensity = c.full_intensity;
        glow.unlit = c.unlit;
        e.frame();
        EXPECT_NEAR(glass.emission, c.emission, 1e-5f);
    }
}

// The glow is set after the frame's updates, so a light dimmed in this frame shows at once; a
// glow without a light shows the unlit glass, and one without glass does nothing.
TEST(LightGlow, FollowsTheLightInTheSameFrame) {
    struct Dimmer : engine::Behaviour {
        engine::Ref<Light> light;
        void update() override {
            if (Light* l = light.get()) l->intensity *= 0.5f;
        }
    };
    engine::Engine e;
    engine::GameObject& lamp = e.create_object("Lamp");
    auto& glow = lamp.add_component<engine::LightGlow>();  // before the dimmer: order is no help
    auto& light = lamp.add_component<Light>();
    light.intensity = 2;
    lamp.add_component<Dimmer>().light = &light;
    auto& glass = lamp.add_component<engine::MeshRenderer>();
    glow.light = &light;
    glow.glass = &glass;
    glow.full_intensity = 2;
    e.frame();
    EXPECT_NEAR(glass.emission, 0.5f, 1e-5f);
    e.frame();
    EXPECT_NEAR(glass.emission, 0.25f, 1e-5f);

    e.destroy(light);
    glow.unlit = 0.3f;
    e.frame();
    EXPECT_NEAR(glass.emission, 0.3f, 1e-5f);
    glow.glass = nullptr;
    e.frame();  // nothing to light: no fault
    EXPECT_NEAR(glass.emission, 0.3f, 1e-5f);
}

}  // namespace
