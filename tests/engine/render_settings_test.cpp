// Tests for the renderer's data: which camera draws (highest depth among enabled cameras on
// active objects, the first to wake on a tie), the graphics quality level and its guard, the sky
// as a handle that lets go of a destroyed material, and the resource materials loaded by name.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/resources.h"

using namespace engine;

namespace {

// Checks which camera, quality level, sky and named material the engine hands back while objects
// come and go. The tests take the Renderer and Resources systems from the engine, put cameras and
// materials on objects of their own through the two helpers, then disable, deactivate or destroy
// some of them and ask again. Refused input shows up as log lines, so the log is cleared before
// the test body runs.
class RenderSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().clear(); }

    Camera& camera(const std::string& name, float depth) {
        Camera& c = engine.create_object(name).add_component<Camera>();
        c.depth = depth;
        return c;
    }
    // The object gets a different name from the material (Winter sits on "Winter holder"), so a
    // lookup that succeeds must have matched the material's own name.
    Material& material(const std::string& name) {
        Material& m = engine.create_object(name + " holder").add_component<Material>();
        m.name = name;
        return m;
    }

    // Must come before renderer, whose initialiser asks this engine for the system.
    Engine engine;
    Renderer& renderer = engine.system<Renderer>();
};

TEST_F(RenderSettingsTest, TheEnabledCameraWithTheHighestDepthDraws) {
    EXPECT_EQ(renderer.drawing_camera(), nullptr);
    Camera& main = camera("Main", 0);
    Camera& boarding = camera("Boarding", 2);
    Camera& overlay = camera("Overlay", 5);
    Camera& twin = camera("Twin", 2);
    EXPECT_EQ(renderer.drawing_camera(), &overlay);
    // From here the best camera is taken away in three ways, by disabling the component,
    // deactivating its object and destroying it, and the choice falls to the next in line: depth
    // 5, then the two of depth 2, then 0.
    overlay.set_enabled(false);
    EXPECT_EQ(renderer.drawing_camera(), &boarding);  // woke before its twin of equal depth
    boarding.game_object().set_active(false);
    EXPECT_EQ(renderer.drawing_camera(), &twin);
    engine.destroy(twin.game_object());
    EXPECT_EQ(renderer.drawing_camera(), &main);
}

TEST_F(RenderSettingsTest, QualityLevelsOutsideTheTableAreRefused) {
    EXPECT_EQ(renderer.quality_level(), kDefaultQualityLevel);
    renderer.set_quality_level(0);
    EXPECT_EQ(renderer.quality_level_name(), "Very Low");
    for (int bad : {-1, 6, 100}) renderer.set_quality_level(bad);
    EXPECT_EQ(renderer.quality_level(), 0);
    // One line for each refused value and none for the accepted 0; the level stays at 0
    // throughout.
    EXPECT_EQ(Log::instance().lines().size(), 3u);
    renderer.set_quality_level(5);
    EXPECT_EQ(renderer.quality_level_name(), "Ultra");
}

TEST_F(RenderSettingsTest, TheSkyLetsGoOfADestroyedMaterial) {
    Material& night = material("Night");
    renderer.settings().skybox = &night;
    EXPECT_EQ(renderer.settings().skybox.get(), &night);
    engine.destroy(night.game_object());
    // Asked before a frame has run: the handle must read as empty right after destroy, not only
    // after the next frame.
    EXPECT_FALSE(renderer.settings().skybox);
    engine.frame();
    EXPECT_EQ(renderer.settings().skybox.get(), nullptr);
}

TEST_F(RenderSettingsTest, ResourceMaterialsLoadByNameWhileTheyLive) {
    Resources& resources = engine.system<Resources>();
    Material& winter = material("Winter");
    Material& summer = material("Summer");
    resources.add_material(winter);
    resources.add_material(summer);
    EXPECT_EQ(resources.load_material("Winter"), &winter);
    EXPECT_EQ(resources.load_material("Summer"), &summer);
    EXPECT_TRUE(Log::instance().lines().empty());

    EXPECT_EQ(resources.load_material("winter"), nullptr);  // names are case-sensitive
    EXPECT_NE(Log::instance().find(LogLevel::warning, "no resource material named 'winter'"),
              Log::npos);

    engine.destroy(winter.game_object());
    engine.frame();
    EXPECT_EQ(resources.load_material("Winter"), nullptr);
    Material& new_winter = material("Winter");
    resources.add_material(new_winter);  // the name is free again
    EXPECT_EQ(resources.load_material("Winter"), &new_winter);
}

TEST_F(RenderSettingsTest, ANamelessOrTakenNameIsALogLineAndChangesNothing) {
    Resources& resources = engine.system<Resources>();
    Material& first = material("Sky");
    Material& second = material("Sky");
    Material& nameless = material("");
    resources.add_material(first);
    resources.add_material(second);
    resources.add_material(nameless);
    // The first holder keeps the name; a second material called Sky does not replace it.
    EXPECT_EQ(resources.load_material("Sky"), &first);
    EXPECT_NE(Log::instance().find(LogLevel::error, "named 'Sky' exists already"), Log::npos);
    EXPECT_NE(Log::instance().find(LogLevel::error, "has no name"), Log::npos);
}

}  // namespace
