// Tests for the render components: material keywords and float properties, the fields that
// scenes and scenario files reach through the class database (light colour, material texture
// offset, renderer materials), the mesh renderer's shared first material, and particle bursts
// that play for their duration in scaled time.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"

using namespace engine;

namespace {

// Checks render components from the outside: a test adds a component to an object, sets it up
// directly or through a field path, then reads it back or runs frames. The fixture gives it an
// engine with one lamp object to build on and clears the process-wide log first, so that a search
// finds only lines of the running test. field() turns a path such as color.g into a FieldRef,
// whose assign() returns an empty string on success and an error text otherwise.
class RenderObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().clear(); }

    FieldRef field(Component& c, std::string_view path) {
        std::string error;
        FieldRef f = resolve_field(c, path, error);
        EXPECT_TRUE(f) << path << ": " << error;
        return f;
    }

    // Must stay declared before lamp, whose initialiser creates its object in this engine: members
    // are initialised in declaration order.
    Engine engine;
    GameObject& lamp = engine.create_object("Lamp");
};

TEST_F(RenderObjectsTest, KeywordsAreASetOfExactNames) {
    Material& m = lamp.add_component<Material>();
    EXPECT_FALSE(m.is_keyword_enabled("_EMISSION"));
    m.enable_keyword("_EMISSION");
    m.enable_keyword("_EMISSION");
    m.enable_keyword("_NORMALMAP");
    EXPECT_TRUE(m.is_keyword_enabled("_EMISSION"));
    EXPECT_FALSE(m.is_keyword_enabled("_emission"));
    // _EMISSION was enabled twice but counts once, so with _NORMALMAP the set holds two names.
    EXPECT_EQ(m.keywords().size(), 2u);
    m.disable_keyword("_EMISSION");
    m.disable_keyword("_DETAIL");  // never enabled: nothing happens
    EXPECT_FALSE(m.is_keyword_enabled("_EMISSION"));
    EXPECT_TRUE(m.is_keyword_enabled("_NORMALMAP"));
}

TEST_F(RenderObjectsTest, FloatPropertiesReadZeroUntilSet) {
    Material& sky = lamp.add_component<Material>();
    EXPECT_FALSE(sky.has_float("_Rotation"));
    EXPECT_EQ(sky.get_float("_Rotation"), 0.0f);
    sky.set_float("_Rotation", 12.5f);
    sky.set_float("_Rotation", 13.0f);
    sky.set_float("_Exposure", 1.3f);
    EXPECT_TRUE(sky.has_float("_Rotation"));
    EXPECT_EQ(sky.get_float("_Rotation"), 13.0f);
    EXPECT_EQ(sky.get_float("_Exposure"), 1.3f);
}

TEST_F(RenderObjectsTest, FieldsReadAndWriteThroughTheClassDatabase) {
    Light& light = lamp.add_component<Light>();
    EXPECT_EQ(field(light, "color.g").assign("0.25"), "");
    EXPECT_EQ(field(light, "type").assign("2"), "");
    EXPECT_EQ(field(light, "shadows").assign("true"), "");
    // Only green was written; the other channels still hold the 1 that a new light starts with.
    EXPECT_EQ(light.color, Color(1, 0.25f, 1, 1));
    EXPECT_EQ(light.type, LightType::spot);
    EXPECT_TRUE(light.shadows);

    Material& glass = engine.create_object("Glass").add_component<Material>();
    EXPECT_EQ(field(glass, "main_texture_offset.y").assign("0.5"), "");
    EXPECT_EQ(glass.main_texture_offset, (TextureOffset{0, 0.5f}));

    MeshRenderer& renderer = lamp.add_component<MeshRenderer>();
    renderer.materials.resize(2);
    // The element takes its reference from the object passed beside the text: it ends up pointing
    // at the Material on that object.
    EXPECT_EQ(field(renderer, "materials[1]").assign("Glass", &glass.game_object()), "");
    EXPECT_EQ(renderer.materials[1].get(), &glass);
    EXPECT_NE(field(renderer, "materials[0]").assign("Lamp", &lamp), "");  // Lamp has no Material
}

TEST_F(RenderObjectsTest, TheFirstMaterialIsSharedAndGoesWithItsObject) {
    MeshRenderer& renderer = lamp.add_component<MeshRenderer>();
    EXPECT_EQ(renderer.material(), nullptr);
    Material& shade = engine.create_object("Shade").add_component<Material>();
    renderer.materials = {&shade};
    renderer.material()->enable_keyword("_EMISSION");
    EXPECT_TRUE(shade.is_keyword_enabled("_EMISSION"));
    engine.destroy(shade.game_object());
    // Nobody edited the list; its entry reads as null as soon as the object is destroyed, with no
    // frame in between.
    EXPECT_EQ(renderer.material(), nullptr);
}

TEST_F(RenderObjectsTest, ABurstPlaysForItsDurationInScaledTime) {
    ParticleBurst& burst = lamp.add_component<ParticleBurst>();
    burst.count = 12;
    burst.duration = 0.5f;
    EXPECT_FALSE(burst.is_playing());
    burst.play();
    EXPECT_EQ(burst.emitted(), 12);
    engine.run_frames(10);
    engine.time().set_time_scale(0);
    engine.run_frames(100);  // frozen
    EXPECT_TRUE(burst.is_playing());
    engine.time().set_time_scale(1);
    // 0.5 s is 30 frames of 1/60 s. Ten ran before the freeze and the 100 frozen ones add nothing,
    // so 19 more make 29 and the burst still plays; the next frame ends it.
    engine.run_frames(19);
    EXPECT_TRUE(burst.is_playing());
    engine.frame();
    EXPECT_FALSE(burst.is_playing());

    burst.play();
    burst.play();
    // play() adds to the total instead of restarting it: 12 from the first burst and 12 from each
    // of these two calls, the second made while the burst was already playing.
    EXPECT_EQ(burst.emitted(), 36);
    lamp.set_active(false);
    EXPECT_FALSE(burst.is_playing());
    burst.play();  // inactive: ignored, with a log line
    EXPECT_EQ(burst.emitted(), 36);
    EXPECT_NE(Log::instance().find(LogLevel::warning, "play is ignored"), Log::npos);
}

}  // namespace
