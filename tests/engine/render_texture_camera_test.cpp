// Texture cameras seen through the recording backend (no GL): which frames draw each view, what
// a view leaves out against the screen's (what lies in front of it, past its far plane, the
// see-through, the surfaces showing its own picture), and the plain picture it puts in the
// texture library before its first draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_camera.h"
#include "engine/render/texture_views.h"
#include "tests/engine/render_makers.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

class TextureCameraFrame : public ::testing::Test {
protected:
    TextureCameraFrame() {
        auto backend = std::make_unique<engine::RecordingBackend>();
        recorder = backend.get();
        e.system<engine::Renderer>().set_backend(std::move(backend));
        recorder->set_viewport(160, 120);
        // The screen's eye at 1 m looking along +z; beside it a camera looking back.
        GameObject& eye = e.create_object("Eye");
        eye.transform().set_local_position({0, 1, 0});
        eye.add_component<engine::Camera>();
    }

    engine::TextureCamera& looking_back(const std::string& texture) {
        GameObject& o = e.create_object("Mirror_" + texture);
        o.transform().set_local_position({0, 1, 0});
        o.transform().set_local_rotation(Quat::euler(0, 180, 0));
        auto& c = o.add_component<engine::TextureCamera>();
        c.texture = texture;
        c.width = 64;
        c.height = 32;
        c.far_plane = 50;
        return c;
    }

    // The textures whose views the next frame draws.
    std::vector<std::string> drawn_next() {
        e.frame();
        std::vector<std::string> names;
        for (const engine::TextureView& v : recorder->texture_views()) names.push_back(v.texture);
        return names;
    }

    static bool draws(const engine::DrawList& list, const engine::Material& m) {
        for (const auto* pass : {&list.opaque, &list.transparent})
            if (std::any_of(pass->begin(), pass->end(),
                            [&](const engine::DrawBatch& b) { return b.material == &m; }))
                return true;
        return false;
    }

    engine::Engine e;
    engine::RecordingBackend* recorder = nullptr;
};

TEST_F(TextureCameraFrame, TwoViewsEveryOtherFrameTakeTurns) {
    engine::TextureCamera& left = looking_back("left");
    engine::TextureCamera& right = looking_back("right");
    left.every = right.every = 2;
    right.phase = 1;
    using Names = std::vector<std::string>;
    std::vector<Names> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(drawn_next());
    // Whichever comes first, each draws in every other frame and never both in one.
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    EXPECT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[1].size(), 1u);
    EXPECT_NE(seen[0], seen[1]);

    right.every = 1;
    Names both = drawn_next();
    Names next = drawn_next();
    EXPECT_EQ(both.size() + next.size(), 3u) << "the right view now in every frame";
    EXPECT_NE(std::find(both.begin(), both.end(), "right"), both.end());
    EXPECT_NE(std::find(next.begin(), next.end(), "right"), next.end());
}

TEST_F(TextureCameraFrame, AViewDrawsOnlyWhileItsObjectIsActiveAndTheSceneShows) {
    engine::TextureCamera& mirror = looking_back("mirror");
    EXPECT_EQ(drawn_next(), std::vector<std::string>{"mirror"});
    mirror.game_object().set_active(false);
    EXPECT_TRUE(drawn_next().empty());
    mirror.game_object().set_active(true);
    e.system<engine::Renderer>().backend()->set_viewport(0, 0);
    EXPECT_TRUE(drawn_next().empty()) << "no surface, no scene: no mirror either";
}

// What stands around the two cameras, and which of the two views draws it.
TEST_F(TextureCameraFrame, AViewLeavesOutWhatItCannotSeeAndItsOwnPicture) {
    looking_back("mirror");
    struct Case {
        const char* what;
        Vec3 at;
        Color color;
        std::string texture;
        bool on_screen, in_mirror;
    };
    const std::vector<Case> cases = {
        {"ahead of the eye", {0, 1, 10}, {0, 1, 0}, "", true, false},
        {"behind the eye", {0, 1, -10}, {1, 0, 0}, "", false, true},
        {"behind, past the mirror's far plane", {0, 1, -80}, {1, 0, 0}, "", false, false},
        {"behind, see-through", {0, 1, -10}, {1, 0, 0, 0.5f}, "", false, false},
        {"behind, showing the mirror's picture", {0, 1, -10}, {1, 1, 1}, "mirror", false, false},
        {"behind, showing another picture", {0, 1, -10}, {1, 1, 1}, "other", false, true},
        {"ahead, showing the mirror's picture", {0, 1, 10}, {1, 1, 1}, "mirror", true, false},
    };
    std::vector<engine::Material*> materials;
    for (const Case& c : cases) {
        engine::Material& m = render_test::material(e, c.color);
        m.main_texture = c.texture;
        render_test::cube(e, c.at, m, {2, 2, 2});
        materials.push_back(&m);
    }
    e.frame();
    const std::vector<engine::TextureView>& views = recorder->texture_views();
    ASSERT_EQ(views.size(), 1u);
    const engine::DrawList& mirror = views[0].list;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(draws(recorder->list(), *materials[i]), cases[i].on_screen);
        EXPECT_EQ(draws(mirror, *materials[i]), cases[i].in_mirror);
    }
    // The mirror's view is drawn cheaply: no shadows, no lamps, at the texture's size.
    EXPECT_FALSE(mirror.scene.shadows);
    EXPECT_TRUE(mirror.scene.lights.empty());
    EXPECT_EQ(mirror.width, 64);
    EXPECT_EQ(mirror.height, 32);
    EXPECT_TRUE(mirror.ui.runs.empty());
}

TEST_F(TextureCameraFrame, APlainPictureOfItsSizeGoesIntoTheLibrary) {
    auto& library = e.system<engine::TextureLibrary>();
    engine::TextureCamera& mirror = looking_back("mirror");
    // Its fields were set after it woke: the picture is made before its first draw.
    EXPECT_EQ(drawn_next(), std::vector<std::string>{"mirror"});
    const engine::TextureData* plain = library.find("mirror");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->drawn);
    EXPECT_EQ(plain->width, 64);
    EXPECT_EQ(plain->height, 32);
    EXPECT_TRUE(plain->get(10, 10).near(mirror.blank, 0.01f));

    // The next frames keep the picture; a new size replaces it.
    drawn_next();
    EXPECT_EQ(library.find("mirror"), plain);
    mirror.height = 48;
    drawn_next();
    ASSERT_NE(library.find("mirror"), nullptr);
    EXPECT_EQ(library.find("mirror")->height, 48);
    EXPECT_EQ(recorder->texture_views().at(0).list.height, 48);

    // A picture of that name the game made itself is not one to draw into: it is replaced.
    library.add("mirror", std::make_shared<engine::TextureData>(64, 48, Color{1, 0, 0}));
    drawn_next();
    EXPECT_TRUE(library.find("mirror")->drawn);

    // Without a texture's name it draws nothing and adds nothing.
    mirror.texture.clear();
    EXPECT_TRUE(drawn_next().empty());
}

}  // namespace
