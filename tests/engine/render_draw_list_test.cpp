// The draw list a frame is drawn from, seen through the recording backend (no GL): how renderers
// group into batches, what the view and the shadow box cull, the order of each pass, which
// batches the point lights reach, particles, meshes leaving the library, and the UI's runs with
// the tints the UI system gives a button's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_burst.h"
#include "engine/render/recording_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render_makers.h"

namespace {

using engine::Color;
using engine::DrawBatch;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
namespace ui = engine::ui;

// The viewport and the canvases' reference resolution both use this size, so a canvas unit is one
// pixel and the UI tests can compare vertex positions with the sizes they set, without scaling.
constexpr int kWidth = 160, kHeight = 120;
// Six faces of two triangles each; the grouping test multiplies it by its eight cubes, giving 96.
constexpr std::int64_t kCubeTriangles = 12;

// Fixture with a whole engine whose renderer draws into a recorder. A test builds its objects,
// calls frame() and reads the recorded list. Since the default member initializers run before the
// constructor's body, the engine and the eye already exist when the body uses them.
class RecordedFrame : public ::testing::Test {
protected:
    RecordedFrame() {
        auto backend = std::make_unique<engine::RecordingBackend>();
        // The raw pointer has to be taken before the move below, which leaves `backend` null. From
        // then on the renderer owns the recorder and the fixture only looks at it.
        recorder = backend.get();
        e.system<engine::Renderer>().set_backend(std::move(backend));
        recorder->set_viewport(kWidth, kHeight);
        // The eye at 1 m, looking along +z.
        eye.transform().set_local_position({0, 1, 0});
        eye.add_component<engine::Camera>();
    }

    // Materials are told apart by address, not by colour: two calls with the same colour still
    // give two batches, which the point light test relies on for `lit` and `dark`.
    engine::Material& material(Color color, bool emission = false) {
        return render_test::material(e, color, emission);
    }
    GameObject& cube(Vec3 at, engine::Material& m, Vec3 size = {1, 1, 1},
                     const std::string& mesh = "cube") {
        return render_test::cube(e, at, m, size, mesh);
    }

    // Turns the shadow pass on. Without a light like this one the list's shadow batches stay
    // empty, as the grouping test expects. The pitch of 60 degrees makes the light fall at a
    // slant.
    void sun_with_shadows() {
        GameObject& o = e.create_object("Sun");
        o.transform().set_local_rotation(Quat::euler(60, 0, 0));
        auto& l = o.add_component<engine::Light>();
        l.type = engine::LightType::directional;
        l.shadows = true;
    }

    // Runs one full engine frame and hands out a reference into the recorder, not a copy. Read
    // what you need from it before calling frame() again, because the next frame records anew.
    const engine::DrawList& frame() {
        e.frame();
        return recorder->list();
    }

    // The batch of `pass` drawing `m`, nullptr when none does.
    static const DrawBatch* batch_of(const std::vector<DrawBatch>& pass,
                                     const engine::Material& m) {
        // Compares addresses and returns the first match, so a test that looks a batch up this way
        // should give each thing it asks about its own material. Particle batches carry a null
        // material and can't be found here. The pointer leads into `pass` and lives no longer than
        // its elements.
        auto it = std::find_if(pass.begin(), pass.end(),
                               [&](const DrawBatch& b) { return b.material == &m; });
        return it == pass.end() ? nullptr : &*it;
    }

    engine::Engine e;
    engine::RecordingBackend* recorder = nullptr;
    // Must stay declared after `e`, because its initializer creates the object in that engine.
    GameObject& eye = e.create_object("Eye");
};

// Ten renderers fall into three batches: five red cubes, three blue cubes and two red balls. The
// balls share the red material with the cubes, so only the mesh keeps them apart, while the two
// cube batches differ only in material.
TEST_F(RecordedFrame, RenderersGroupIntoOneBatchPerMeshSubMeshAndMaterial) {
    auto& red = material({1, 0, 0});
    auto& blue = material({0, 0, 1});
    for (int i = 0; i < 5; ++i) cube({float(i) - 2, 1, 10}, red);
    for (int i = 0; i < 3; ++i) cube({float(i) - 1, 3, 12}, blue);
    e.system<engine::MeshLibrary>().add(
        "ball", std::make_shared<engine::MeshData>(engine::shapes::sphere(0.5f, 6, 8)));
    cube({0, 0, 14}, red, {1, 1, 1}, "ball");
    cube({1, 0, 14}, red, {1, 1, 1}, "ball");

    const engine::DrawList& list = frame();
    ASSERT_EQ(list.opaque.size(), 3u);
    std::vector<std::pair<std::string, std::size_t>> seen;
    for (const DrawBatch& b : list.opaque) seen.emplace_back(b.mesh->name, b.count);
    // Batches come ordered by depth, which is not what this test is about, so the pairs are sorted
    // first. Equal names then order by count: {"cube", 3} before {"cube", 5}.
    std::sort(seen.begin(), seen.end());
    using Seen = std::vector<std::pair<std::string, std::size_t>>;
    EXPECT_EQ(seen, (Seen{{"ball", 2}, {"cube", 3}, {"cube", 5}}));
    EXPECT_TRUE(list.shadow.empty());
    EXPECT_TRUE(list.transparent.empty());

    // What the backend reports is what the list draws: one call per batch, no sky, no UI.
    const std::int64_t ball =
        std::int64_t(e.system<engine::MeshLibrary>().find("ball")->triangle_count());
    const engine::FrameStats& stats = recorder->last_frame();
    EXPECT_EQ(stats.draw_calls, 3);
    EXPECT_EQ(stats.triangles, 8 * kCubeTriangles + 2 * ball);
    // One entry per drawn renderer, 5 + 3 + 2. With no shadow pass nothing adds further instances.
    EXPECT_EQ(list.instances.size(), 10u);
}

// Each case is checked against two independent results: whether it is in a camera pass and whether
// it is in the shadow pass. An object can be in either one without the other.
TEST_F(RecordedFrame, TheViewAndTheShadowBoxCullEachInstance) {
    sun_with_shadows();
    struct Case {
        const char* what;
        Vec3 at, size;
        float alpha;
        // `cast_shadows` is what the renderer is told; `seen` and `casts` below are what the list
        // should then hold. They differ on purpose: the ground, the glowing cube and the glass ask
        // for shadows but get none.
        bool emission, cast_shadows;
        bool seen, casts;
    };
    // The cube 3 m behind the eye is out of view, yet its shadow may fall into it, so it stays in
    // the shadow pass; at 400 m it is outside the shadow box too. The ground is only 0.05 high and
    // is left out as a caster because it is flat, while the hill is left out only by its flag.
    const Case cases[] = {
        {"in view", {0, 1, 10}, {1, 1, 1}, 1, false, true, true, true},
        {"behind the eye, in the shadow box", {0, 1, -3}, {1, 1, 1}, 1, false, true, false, true},
        {"far behind the eye", {0, 1, -400}, {1, 1, 1}, 1, false, true, false, false},
        {"far to the side", {500, 1, 10}, {1, 1, 1}, 1, false, true, false, false},
        {"flat ground in view", {0, 0, 10}, {8, 0.05f, 8}, 1, false, true, true, false},
        {"glowing", {2, 1, 10}, {1, 1, 1}, 1, true, true, true, false},
        {"glass", {-2, 1, 10}, {1, 1, 1}, 0.5f, false, true, true, false},
        {"a hill that casts no shadow", {0, 1, 12}, {6, 2, 6}, 1, false, false, true, false},
    };
    std::vector<engine::Material*> materials;
    for (const Case& c : cases) {
        // A material for each case keeps the cubes from merging into one batch, so that batch_of
        // can answer for each case alone.
        engine::Material& m = material({1, 1, 1, c.alpha}, c.emission);
        cube(c.at, m, c.size).get_component<engine::MeshRenderer>()->cast_shadows = c.cast_shadows;
        materials.push_back(&m);
    }
    const engine::DrawList& list = frame();
    // If shadows were off, each expected `casts == false` would pass for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(list.scene.shadows);
    EXPECT_GT(list.scene.shadow_map_size, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Alpha alone picks the pass to search: only the glass, at 0.5, is looked for among the
        // transparent batches.
        const auto& pass = c.alpha < 1 ? list.transparent : list.opaque;
        EXPECT_EQ(batch_of(pass, *materials[i]) != nullptr, c.seen) << c.what;
        EXPECT_EQ(batch_of(list.shadow, *materials[i]) != nullptr, c.casts) << c.what;
    }
}

// The cubes are created in an order that differs from the expected one, so creation order can't
// pass for sorting. The `near` batch has cubes at 20 and 30 and comes before `far` at 40; the
// glass goes the other way, 25 before 15, since blending needs what is behind to be drawn already.
TEST_F(RecordedFrame, OpaqueDrawsNearFirstAndTransparentFarFirst) {
    auto& near = material({1, 0, 0});
    auto& far = material({0, 1, 0});
    auto& near_glass = material({1, 1, 1, 0.5f});
    auto& far_glass = material({1, 1, 1, 0.4f});
    cube({0, 1, 40}, far);
    cube({0, 1, 30}, near);
    cube({-1, 1, 20}, near);  // the batch's instances too: this one first
    cube({0, 1, 25}, far_glass);
    cube({0, 1, 15}, near_glass);

    const engine::DrawList& list = frame();
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_EQ(list.opaque[0].material, &near);
    EXPECT_EQ(list.opaque[1].material, &far);
    ASSERT_EQ(list.opaque[0].count, 2u);
    // Element 14 of the column-major model matrix is the translation along z, the viewing
    // direction here. Within the batch the cube at 20 must precede the one at 30, although it was
    // created later.
    EXPECT_LT(list.instances[list.opaque[0].first].model[14],
              list.instances[list.opaque[0].first + 1].model[14]);
    ASSERT_EQ(list.transparent.size(), 2u);
    EXPECT_EQ(list.transparent[0].material, &far_glass);
    EXPECT_EQ(list.transparent[1].material, &near_glass);
}

// The three layers are 0.01 thick and lie at heights 0, 0.03 and 0.1, so the expected order is the
// wall, then 0.1, 0.03 and 0. Sorting by distance alone would put the wall at z = 60 last.
TEST_F(RecordedFrame, FlatGroundLayersDrawAfterTheRestHighestFirst) {
    auto& ground = material({0.3f, 0.5f, 0.3f});
    auto& asphalt = material({0.2f, 0.2f, 0.2f});
    auto& pavement = material({0.6f, 0.6f, 0.6f});
    auto& wall = material({0.9f, 0.9f, 0.8f});
    cube({0, 0, 20}, ground, {40, 0.01f, 40});
    cube({0, 0.03f, 15}, asphalt, {8, 0.01f, 30});
    cube({6, 0.1f, 15}, pavement, {3, 0.01f, 30});
    cube({0, 5, 60}, wall, {10, 10, 1});  // farther than all of them, yet drawn first

    const engine::DrawList& list = frame();
    std::vector<const engine::Material*> order;
    for (const DrawBatch& b : list.opaque) order.push_back(b.material);
    // Comparing the whole vector also fixes the number of batches at four, one for each material.
    EXPECT_EQ(order, (std::vector<const engine::Material*>{&wall, &pavement, &asphalt, &ground}));
}

// The lamp hangs 2 m above the centre of the `lit` cube, well within its range of 5, while `dark`
// is about 76 m away. The light's type is not set, so the test also depends on a new Light being a
// point light.
TEST_F(RecordedFrame, PointLightsMarkOnlyTheBatchesTheyReach) {
    auto& lit = material({1, 1, 1});
    auto& dark = material({1, 1, 1});
    cube({0, 1, 10}, lit);
    cube({30, 1, 80}, dark);
    GameObject& lamp = e.create_object("Lamp");
    lamp.transform().set_local_position({0, 3, 10});
    auto& light = lamp.add_component<engine::Light>();
    light.range = 5;

    const engine::DrawList& list = frame();
    ASSERT_EQ(list.scene.lights.size(), 1u);
    EXPECT_EQ(list.scene.lights[0].light, &light);
    EXPECT_TRUE(batch_of(list.opaque, lit)->local_lights);
    EXPECT_FALSE(batch_of(list.opaque, dark)->local_lights);

    // Beside the lamp, what shows its own colour or asks for no lamp light skips the lights.
    struct Case {
        const char* what;
        bool emission;
        // Goes to the renderer's own `emission`, the strength of the glow. At 1 the surface shows
        // nothing but its own colour and skips the lamps; at 0.5 part of it is still lit, so the
        // batch keeps them.
        float glow;
        bool local_lights;
        bool lit;
    };
    const Case cases[] = {
        {"lit surface", false, 1, true, true},
        {"glowing in full", true, 1, true, false},
        {"glowing at half", true, 0.5f, true, true},
        {"a rain sheet", false, 1, false, false},
    };
    std::vector<engine::Material*> materials;
    for (const Case& c : cases) {
        // Alpha 0.5 sends these cubes to the transparent pass, apart from the two opaque ones
        // above. All four stand at the same place, about 2.4 m from the lamp, so reach is not what
        // separates them.
        engine::Material& m = material({1, 1, 1, 0.5f}, c.emission);
        auto* r = cube({1, 1, 9}, m).get_component<engine::MeshRenderer>();
        r->emission = c.glow;
        r->local_lights = c.local_lights;
        materials.push_back(&m);
    }
    const engine::DrawList& near = frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DrawBatch* b = batch_of(near.transparent, *materials[i]);
        ASSERT_NE(b, nullptr) << cases[i].what;
        EXPECT_EQ(b->local_lights, cases[i].lit) << cases[i].what;
    }

    // A disabled light must vanish from the scene's lights and also from the mark on the batch:
    // `lit` had it set in the earlier frames and must lose it now.
    light.set_enabled(false);
    const engine::DrawList& off = frame();
    EXPECT_TRUE(off.scene.lights.empty());
    EXPECT_FALSE(batch_of(off.opaque, lit)->local_lights);
}

// Follows one burst through its states: added but not played it draws nothing, playing it is a
// single batch with one instance for each of its 12 particles, and stopped it is gone in the very
// next frame.
TEST_F(RecordedFrame, AParticleBurstIsOneBatchWhileItPlays) {
    GameObject& o = e.create_object("Sparks");
    o.transform().set_local_position({0, 1, 10});
    auto& burst = o.add_component<engine::ParticleBurst>();
    burst.count = 12;
    frame();
    EXPECT_TRUE(recorder->list().opaque.empty());

    burst.play();
    const engine::DrawList& list = frame();
    ASSERT_EQ(list.opaque.size(), 1u);
    // Particles have no material, so code that walks the opaque batches must allow for null here.
    EXPECT_EQ(list.opaque[0].material, nullptr);
    EXPECT_EQ(list.opaque[0].count, 12u);
    EXPECT_TRUE(list.opaque[0].emissive);

    burst.stop();
    EXPECT_TRUE(frame().opaque.empty());
}

// Past each distance level's start the renderer draws that level's mesh, past an empty one
// nothing; the distance is from the camera to the centre of the renderer's own mesh.
TEST_F(RecordedFrame, DistanceLevelsSwapTheMeshFarAway) {
    auto& m = material({1, 1, 1});
    e.system<engine::MeshLibrary>().add(
        "ball", std::make_shared<engine::MeshData>(engine::shapes::sphere(0.5f, 6, 8)));
    struct Case {
        float z;           // metres ahead of the eye
        const char* mesh;  // drawn, "" for nothing
    };
    // The distances sit just either side of the two level starts. With levels at 30 and 80, 29.4
    // still draws the renderer's own cube, 30.6 and 79 draw the ball, and 81 falls to the empty
    // level and draws nothing.
    const Case cases[] = {{10, "cube"}, {29.4f, "cube"}, {30.6f, "ball"}, {79, "ball"}, {81, ""}};
    for (const Case& c : cases) {
        GameObject& o = cube({0, 1, c.z}, m);  // level with the eye
        o.get_component<engine::MeshRenderer>()->distance_levels = {{30, "ball"}, {80, ""}};
        const engine::DrawList& list = frame();
        // No batch at all is turned into the empty string, which is how the last case spells
        // "nothing drawn".
        std::string drawn = list.opaque.empty() ? "" : list.opaque.front().mesh->name;
        EXPECT_EQ(drawn, c.mesh) << "at " << c.z << " m";
        EXPECT_LE(list.opaque.size(), 1u);
        // The cube is destroyed and a frame is run without it, so that the next distance is
        // measured with one cube in the scene.
        e.destroy(o);
        frame();
    }
}

TEST_F(RecordedFrame, AMeshLeavingTheLibraryLeavesTheListOnce) {
    auto& m = material({1, 1, 1});
    auto& library = e.system<engine::MeshLibrary>();
    library.add("crate", std::make_shared<engine::MeshData>(engine::shapes::box({1, 1, 1})));
    cube({0, 1, 10}, m, {1, 1, 1}, "crate");
    // A renderer whose mesh name is not in the library is skipped without harm to the others: the
    // frame below has one batch, not two.
    cube({1, 1, 10}, m, {1, 1, 1}, "no such mesh");
    ASSERT_EQ(frame().opaque.size(), 1u);
    EXPECT_TRUE(recorder->list().meshes_gone.empty());

    // The cube still names "crate" afterwards, but the name no longer leads to a mesh, so it stops
    // drawing. The list names the lost mesh in the first frame after the removal and not again in
    // the second.
    library.remove("crate");
    const engine::DrawList& list = frame();
    EXPECT_TRUE(list.opaque.empty());
    EXPECT_EQ(list.meshes_gone, std::vector<std::string>{"crate"});
    EXPECT_TRUE(frame().meshes_gone.empty());
}

// The cube is there to show that the scene is really skipped: it would be in view if the camera
// were enabled. What remains is the panel, one quad in one run, hence one draw call and two
// triangles.
TEST_F(RecordedFrame, WithoutACameraOnlyTheUiIsDrawn) {
    cube({0, 1, 10}, material({1, 1, 1}));
    eye.get_component<engine::Camera>()->set_enabled(false);
    GameObject& c = e.create_object("Canvas");
    c.add_component<ui::RectTransform>();
    c.add_component<ui::Canvas>().reference_resolution = {kWidth, kHeight};
    GameObject& panel = e.create_object("Panel", &c);
    panel.add_component<ui::RectTransform>().size_delta = {40, 20};
    panel.add_component<ui::Image>();

    const engine::DrawList& list = frame();
    EXPECT_FALSE(list.scene.camera);
    EXPECT_TRUE(list.opaque.empty());
    EXPECT_EQ(list.ui.runs.size(), 1u);
    EXPECT_EQ(recorder->last_frame().draw_calls, 1);
    EXPECT_EQ(recorder->last_frame().triangles, 2);
}

// Adds a canvas as large as the viewport to the recorded engine. The base class is built first, so
// `e` is ready when the canvas is created. Elements overlap in order of creation, the latest on
// top.
class RecordedUi : public RecordedFrame {
protected:
    RecordedUi() {
        canvas.add_component<ui::RectTransform>();
        canvas.add_component<ui::Canvas>().reference_resolution = {kWidth, kHeight};
    }

    // The position counts from the middle of the canvas to the middle of the element: {0, 0} with
    // size {60, 40} covers x from 50 to 110 and y from 40 to 80 on the 160 × 120 screen.
    GameObject& element(ui::Vec2 at, ui::Vec2 size) {
        GameObject& o = e.create_object("Element", &canvas);
        auto& rt = o.add_component<ui::RectTransform>();
        rt.anchored_position = at;
        rt.size_delta = size;
        return o;
    }

    // A centred image, turned by `turn` degrees in the plane of the screen. Whether it covers the
    // screen depends on the size, colour, turn and sprite the test gives it.
    GameObject& backdrop(ui::Vec2 size, Color color, float turn = 0) {
        GameObject& o = element({0, 0}, size);
        o.transform().set_local_rotation(Quat::euler(0, 0, turn));
        o.add_component<ui::Image>().color = color;
        return o;
    }

    // The colour of the first vertex of the run `index`.
    Color run_color(std::size_t index) const {
        // Reads the last recorded frame, so frame() must have run and `index` must be a run that
        // exists. One vertex is enough for an image with a single colour.
        const engine::UiDrawList& ui = recorder->list().ui;
        const engine::UiVertex& v = ui.vertices[ui.runs[index].first];
        return {v.r, v.g, v.b, v.a};
    }

    GameObject& canvas = e.create_object("Canvas");
};

TEST_F(RecordedUi, PicturesTextsAndPlainImagesShareRunsByTexture) {
    auto picture = std::make_shared<engine::TextureData>(2, 2, Color{1, 1, 1, 1});
    e.system<engine::TextureLibrary>().add("badge", picture);
    element({-40, 0}, {20, 20}).add_component<ui::Image>();
    element({0, 0}, {20, 20}).add_component<ui::Image>().sprite = "badge";
    element({40, 0}, {20, 20}).add_component<ui::Image>().sprite = "badge";
    auto& label = element({0, 30}, {100, 20}).add_component<ui::Text>();
    label.text = "Go";
    // An unknown sprite name falls back to a plain fill from the atlas, which lets this image join
    // the text's run.
    element({0, -30}, {20, 20}).add_component<ui::Image>().sprite = "missing";

    const engine::UiDrawList& ui = frame().ui;
    // Runs join only neighbours in drawing order. The plain image and the text both use the atlas,
    // but the badges are drawn between them, so the order atlas, badge, atlas takes three runs.
    ASSERT_EQ(ui.runs.size(), 3u);
    EXPECT_EQ(ui.runs[0].texture, nullptr);  // the plain image, from the atlas
    ASSERT_NE(ui.runs[1].texture, nullptr);
    EXPECT_EQ(*ui.runs[1].texture, "badge");
    EXPECT_EQ(ui.runs[1].count, 12u);        // both pictures in one run
    EXPECT_EQ(ui.runs[2].texture, nullptr);  // the text's glyphs and the missing picture
    // Three quads of six vertices: "G", "o" and the image with the missing sprite.
    EXPECT_EQ(ui.runs[2].count, 6u * 3);
    EXPECT_EQ(ui.glyphs.size(), 2u);  // G and o, placed once
    EXPECT_TRUE(frame().ui.glyphs.empty());
}

TEST_F(RecordedUi, ACoveragePictureDrawsFromTheAtlasInTheTextsRun) {
    // An icon of 6 × 4 texels whose alpha rises along each row.
    auto icon = [](float shade) {
        auto t = std::make_shared<engine::TextureData>(6, 4);
        t->coverage = true;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) t->set(x, y, {shade, shade, shade, float(x) / 5});
        return t;
    };
    auto& library = e.system<engine::TextureLibrary>();
    library.add("icon", icon(1));
    // As wide as the whole atlas, so it can't be placed there beside anything else.
    auto huge = std::make_shared<engine::TextureData>(engine::kUiAtlasSize, 2, Color{1, 1, 1, 1});
    huge->coverage = true;
    library.add("huge", huge);
    auto& label = element({0, 30}, {100, 20}).add_component<ui::Text>();
    label.text = "A";
    auto& shown = element({0, 0}, {30, 20}).add_component<ui::Image>();
    shown.sprite = "icon";
    shown.color = {0.2f, 0.6f, 1, 1};
    element({40, 0}, {20, 20}).add_component<ui::Image>().sprite = "huge";

    const engine::UiDrawList& ui = frame().ui;
    // All three elements draw from the atlas and share one run. Their vertices follow in order of
    // creation: 0 to 5 the letter, 6 to 11 the icon, 12 to 17 the huge picture's fallback.
    ASSERT_EQ(ui.runs.size(), 1u);
    EXPECT_EQ(ui.runs[0].texture, nullptr);
    ASSERT_EQ(ui.glyphs.size(), 2u);  // the letter and the icon; the huge one does not fit
    const engine::GlyphUpload& placed = ui.glyphs[1];
    ASSERT_EQ(placed.width, 6);
    ASSERT_EQ(placed.height, 4);
    ASSERT_EQ(placed.pixels.size(), 24u);
    // The upload holds one byte a texel, 6 × 4 = 24. In the first row alpha runs from 0/5 to 5/5,
    // so the first byte is 0 and the sixth 255, though the colour is white throughout.
    EXPECT_EQ(placed.pixels[0], 0);  // the alpha, not the colour
    EXPECT_EQ(placed.pixels[5], 255);
    // The icon's quad (after the letter's) spans exactly its place, in its image's colour.
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (std::size_t i = 6; i < 12; ++i) {
        const engine::UiVertex& v = ui.vertices[i];
        u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
        v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
        EXPECT_FLOAT_EQ(v.b, 1);
        EXPECT_FLOAT_EQ(v.r, 0.2f);
    }
    // Turns atlas texels into texture coordinates from 0 to 1.
    const float inv = 1.0f / float(engine::kUiAtlasSize);
    EXPECT_FLOAT_EQ(u0, float(placed.x) * inv);
    EXPECT_FLOAT_EQ(u1, float(placed.x + 6) * inv);
    EXPECT_FLOAT_EQ(v0, float(placed.y) * inv);
    EXPECT_FLOAT_EQ(v1, float(placed.y + 4) * inv);
    // The huge one draws as its plain colour, from the white block.
    const engine::UiVertex& plain = ui.vertices[12];
    EXPECT_LT(plain.u, float(engine::kUiAtlasWhite) * inv);

    EXPECT_TRUE(frame().ui.glyphs.empty());  // placed once
    // Adding under a name already in use replaces the picture, and the atlas must not go on
    // showing the old one. Only the icon is uploaded again, not the letter.
    library.add("icon", icon(0.5f));         // a new picture of that name is placed again
    EXPECT_EQ(frame().ui.glyphs.size(), 1u);
}

TEST_F(RecordedUi, ASlicedPictureKeepsItsCornersSquareAtAnySize) {
    auto box = std::make_shared<engine::TextureData>(40, 40, Color{1, 1, 1, 1});
    box->coverage = true;
    // The outer 12 texels on each side form the border, which cuts the picture into nine parts:
    // four corners, four edges and the middle.
    box->slice = 12;
    e.system<engine::TextureLibrary>().add("box", box);
    // Squeezed one way: the corners shrink alike both ways, by the smaller stretch (20 / 40).
    element({0, 0}, {100, 20}).add_component<ui::Image>().sprite = "box";
    // Larger than the picture both ways: its corners are not magnified.
    element({0, 0}, {120, 100}).add_component<ui::Image>().sprite = "box";

    const engine::UiDrawList& ui = frame().ui;
    ASSERT_EQ(ui.runs.size(), 1u);
    // Two images of nine quads with six vertices each, 108 in all. Both show the same picture, so
    // it is uploaded only once.
    ASSERT_EQ(ui.vertices.size(), 2u * 9 * 6);
    ASSERT_EQ(ui.glyphs.size(), 1u);
    const engine::GlyphUpload& placed = ui.glyphs[0];
    // Each part's extent on the screen and in the atlas (the window shows the canvas at its
    // reference size).
    struct Extent {
        float width, height, u0, u1;
    };
    // Parts count row by row through the first image, 0 to 8, and then through the second: 0 is a
    // corner, 1 the edge beside it, 4 the middle and 9 the second image's first corner.
    auto extent = [&](std::size_t part) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1, u1 = 0;
        for (std::size_t i = part * 6; i < part * 6 + 6; ++i) {
            const engine::UiVertex& v = ui.vertices[i];
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
        }
        return Extent{x1 - x0, y1 - y0, u0, u1};
    };
    const float inv = 1.0f / float(engine::kUiAtlasSize);
    Extent corner = extent(0);
    // The stretch is min(100 / 40, 20 / 40) = 0.5, so a border of 12 becomes 6 on the screen. The
    // atlas part stays 12 texels wide; only the quad shrinks.
    EXPECT_FLOAT_EQ(corner.width, 6);
    EXPECT_FLOAT_EQ(corner.height, 6);
    EXPECT_FLOAT_EQ(corner.u0, float(placed.x) * inv);
    EXPECT_FLOAT_EQ(corner.u1, float(placed.x + 12) * inv);
    Extent top_edge = extent(1);
    EXPECT_FLOAT_EQ(top_edge.width, 100 - 2 * 6);
    EXPECT_FLOAT_EQ(top_edge.height, 6);
    // The edge ends where the far border begins, at 40 - 12 = 28. Its 16 texels are spread over 88
    // pixels.
    EXPECT_FLOAT_EQ(top_edge.u1, float(placed.x + 28) * inv);
    EXPECT_FLOAT_EQ(extent(4).height, 20 - 2 * 6);
    Extent large = extent(9);
    // Here the smaller stretch is 100 / 40 = 2.5, which is held at 1, so the corners keep their 12
    // pixels.
    EXPECT_FLOAT_EQ(large.width, 12);
    EXPECT_FLOAT_EQ(large.height, 12);
}

TEST_F(RecordedUi, AnOpaqueUprightPictureOverTheScreenLeavesTheSceneUndrawn) {
    cube({0, 1, 10}, material({1, 1, 1}));
    auto& library = e.system<engine::TextureLibrary>();
    library.add("wall", std::make_shared<engine::TextureData>(2, 2, Color{0.2f, 0.3f, 0.4f, 1}));
    auto holed = std::make_shared<engine::TextureData>(2, 2, Color{0.2f, 0.3f, 0.4f, 1});
    // A single texel that is not opaque is enough to keep the whole picture from counting as a
    // cover.
    holed->set(1, 1, {0, 0, 0, 0.5f});
    library.add("holed", holed);
    struct Case {
        const char* what;
        ui::Vec2 size;
        float alpha, turn;
        const char* sprite;
        bool covers;
    };
    // Each failing case breaks one condition only. The short panel leaves a strip one pixel wide
    // at either side, and the turned one has the screen's exact size, so turning it by 10 degrees
    // bares the corners.
    const Case cases[] = {
        {"a plain panel over the screen", {kWidth, kHeight}, 1, 0, "", true},
        {"an opaque picture over the screen", {kWidth + 20, kHeight + 20}, 1, 0, "wall", true},
        {"a picture with a see-through texel", {kWidth, kHeight}, 1, 0, "holed", false},
        {"a panel that lets the scene through", {kWidth, kHeight}, 0.9f, 0, "", false},
        {"a panel short of the edge", {kWidth - 2, kHeight}, 1, 0, "", false},
        {"a turned panel", {kWidth, kHeight}, 1, 10, "", false},
    };
    for (const Case& c : cases) {
        GameObject& o = backdrop(c.size, {1, 1, 1, c.alpha}, c.turn);
        o.get_component<ui::Image>()->sprite = c.sprite;
        const engine::DrawList& list = frame();
        EXPECT_EQ(list.ui.covers_screen, c.covers) << c.what;
        // A covered scene is recorded as if there were no camera, so the cube leaves the opaque
        // pass as well.
        EXPECT_EQ(list.scene.camera, !c.covers) << c.what;
        EXPECT_EQ(list.opaque.empty(), c.covers) << c.what;
        // A cover left over from this case would hide the scene in the next one too.
        e.destroy(o);
        frame();
    }
}

// What lies under an opaque picture over the whole screen is not drawn, UI included; a plain
// panel there is not drawn either but becomes the colour the surface is cleared to. The panel
// on top of it still draws.
TEST_F(RecordedUi, UnderAnOpaqueScreenNothingDrawsAndAPlainOneIsTheClearColour) {
    e.system<engine::TextureLibrary>().add(
        "wall", std::make_shared<engine::TextureData>(2, 2, Color{0.2f, 0.3f, 0.4f, 1}));
    const Color cover{0.1f, 0.2f, 0.3f, 1}, under{1, 0, 0, 1}, top{0, 0, 1, 1};
    struct Case {
        const char* what;
        const char* sprite;
        float alpha;
        bool clears_to_cover;
        std::size_t vertices;       // six a quad: under, cover, top, as far as they draw
        std::string first_texture;  // "" for the glyph atlas's white block
    };
    // The plain cover drops both itself and the panel under it, leaving 6 vertices. The opaque
    // picture hides only what is under it, so it and the top panel make 12. At alpha 0.9 nothing
    // may be dropped, and all three quads make 18.
    const Case cases[] = {
        {"a plain panel", "", 1, true, 6, ""},
        {"an opaque picture", "wall", 1, false, 12, "wall"},
        {"a see-through panel", "", 0.9f, false, 18, ""},
    };
    // Taken while no panel exists yet, as the colour that the two cases without a backdrop must
    // still clear to.
    const Color usual_clear = frame().scene.clear;
    for (const Case& c : cases) {
        GameObject& below = element({0, 0}, {40, 20});
        below.add_component<ui::Image>().color = under;
        GameObject& screen = backdrop({kWidth, kHeight}, {cover.r, cover.g, cover.b, c.alpha});
        screen.get_component<ui::Image>()->sprite = c.sprite;
        GameObject& above = element({0, 0}, {40, 20});
        above.add_component<ui::Image>().color = top;

        const engine::DrawList& list = frame();
        ASSERT_EQ(list.ui.vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(list.ui.backdrop.has_value(), c.clears_to_cover) << c.what;
        const Color clear = list.scene.clear;
        const Color expected = c.clears_to_cover ? cover : usual_clear;
        EXPECT_FLOAT_EQ(clear.r, expected.r) << c.what;
        EXPECT_FLOAT_EQ(clear.b, expected.b) << c.what;
        const engine::UiVertex& last = list.ui.vertices.back();
        EXPECT_FLOAT_EQ(last.b, 1) << c.what << ": the panel on top draws last";
        EXPECT_FLOAT_EQ(last.r, 0) << c.what;
        // A null texture stands for the atlas and is compared as an empty string. For the
        // see-through panel the first run starts with the panel under it, which is plain.
        const std::string* first = list.ui.runs.front().texture;
        EXPECT_EQ(first ? *first : "", c.first_texture) << c.what;
        for (GameObject* o : {&below, &screen, &above}) e.destroy(*o);
        frame();
    }
}

// The image is white, so the recorded vertex colour is the tint itself. The steps build on each
// other: each pointer call changes the state the one before it left, so they can't be reordered.
TEST_F(RecordedUi, AButtonsPictureShowsTheTintOfItsState) {
    GameObject& o = element({0, 0}, {60, 40});
    o.add_component<ui::Image>().color = {1, 1, 1, 1};
    auto& button = o.add_component<ui::Button>();
    ui::UiSystem& system = e.system<ui::UiSystem>();
    system.set_screen_size({kWidth, kHeight});
    // `over` is the middle of the screen and of the button, {80, 60}; `away` lies outside the
    // button's area, which begins at x = 50 and y = 40.
    const ui::Vec2 over{kWidth / 2.0f, kHeight / 2.0f}, away{5, 5};

    struct Case {
        const char* state;
        float shade, alpha;
    };
    auto expect = [&](const Case& c) {
        // The tint reaches the vertices only when a frame is drawn, so one is run before the
        // colour is read.
        frame();
        Color shown = run_color(0);
        EXPECT_FLOAT_EQ(shown.r, c.shade) << c.state;
        EXPECT_FLOAT_EQ(shown.a, c.alpha) << c.state;
    };
    expect({"idle, no pointer yet", 1, 1});
    system.pointer_move(away);
    expect({"pointer elsewhere", 1, 1});
    system.pointer_move(over);
    expect({"under the pointer", 0.9f, 1});
    system.pointer_down(over);
    expect({"held down", 0.72f, 1});
    system.pointer_up(over);
    // The pointer is released but still over the button, so this also shows that the disabled tint
    // wins over the hover tint.
    button.interactable = false;
    expect({"not interactable", 0.6f, 0.5f});
}

// The sprite's part an image shows: its top-left corner at the element's top left, its bottom
// right at the element's bottom right (y up on the screen, down in the sprite).
TEST_F(RecordedUi, AnImageShowsThePartOfItsSpriteItNames) {
    // Not a coverage picture, so it is drawn from its own texture and the vertices carry `uv_rect`
    // as given, with no atlas offset or scale.
    e.system<engine::TextureLibrary>().add(
        "map", std::make_shared<engine::TextureData>(4, 4, Color{1, 1, 1, 1}));
    struct Case {
        const char* what;
        ui::Rect part;
    };
    // The last window starts at u = -0.2, outside the sprite. The value must arrive at the
    // vertices as it is, not clamped to 0.
    const Case cases[] = {
        {"the whole sprite", {{0, 0}, {1, 1}}},
        {"its lower middle", {{0.25f, 0.5f}, {0.75f, 1}}},
        {"a window past its left edge", {{-0.2f, 0.1f}, {0.3f, 0.6f}}},
    };
    for (const Case& c : cases) {
        GameObject& o = element({0, 0}, {80, 40});
        auto& image = o.add_component<ui::Image>();
        image.sprite = "map";
        image.uv_rect = c.part;
        const engine::UiDrawList& ui = frame().ui;
        ASSERT_EQ(ui.runs.size(), 1u) << c.what;
        // The first loop finds the quad's left and top edges, top being the largest y. The second
        // uses them to tell which corner each vertex is.
        float left = 1e9f, top = -1e9f;
        for (std::size_t i = 0; i < ui.runs[0].count; ++i) {
            const engine::UiVertex& v = ui.vertices[ui.runs[0].first + i];
            left = std::min(left, v.x);
            top = std::max(top, v.y);
        }
        for (std::size_t i = 0; i < ui.runs[0].count; ++i) {
            const engine::UiVertex& v = ui.vertices[ui.runs[0].first + i];
            // The exact comparison with `left` works because it was copied from one of these
            // vertices. For the lower middle, left vertices must have u = 0.25 and right ones
            // 0.75, top ones v = 0.5 and bottom ones 1.
            EXPECT_FLOAT_EQ(v.u, v.x == left ? c.part.min.x : c.part.max.x) << c.what;
            EXPECT_FLOAT_EQ(v.v, v.y == top ? c.part.min.y : c.part.max.y) << c.what;
        }
        e.destroy(o);
        frame();
    }
}

}  // namespace
