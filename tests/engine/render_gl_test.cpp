// The GL backend on Mesa's software renderer in an offscreen SDL window: what a frame shows and
// what it issues. Small scenes of cubes, a ground plane, a sun and a sky, and small canvases; the
// checks read pixels back and compare them with each other (lit against shadowed, near against
// far in fog), never with stored pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/mat4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render_makers.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
namespace ui = engine::ui;

constexpr int kGlWidth = 160, kGlHeight = 120;

struct Pixel {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class GlFrame : public ::testing::Test {
protected:
    GlFrame() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowConfig config;
        config.width = kGlWidth;
        config.height = kGlHeight;
        config.vsync = false;
        std::string error;
        if (!platform.open_window(config, error)) throw std::runtime_error(error);
        e = std::make_unique<engine::Engine>();
        engine::Renderer& r = e->system<engine::Renderer>();
        r.set_backend(std::make_unique<engine::gl::GlBackend>());
        r.backend()->set_viewport(kGlWidth, kGlHeight);
        e->system<ui::UiSystem>().set_screen_size({kGlWidth, kGlHeight});
        GameObject& eye = e->create_object("Eye");
        eye.transform().set_local_position({0, 1, -6});
        eye.add_component<engine::Camera>();
    }

    engine::Material& material(Color color, bool emission = false) {
        return render_test::material(*e, color, emission);
    }
    GameObject& cube(Vec3 at, engine::Material& m, Vec3 size = {1, 1, 1},
                     const std::string& mesh = "cube") {
        return render_test::cube(*e, at, m, size, mesh);
    }

    engine::Light& sun(Quat rotation, bool shadows) {
        GameObject& o = e->create_object("Sun");
        o.transform().set_local_rotation(rotation);
        auto& l = o.add_component<engine::Light>();
        l.type = engine::LightType::directional;
        l.shadows = shadows;
        return l;
    }

    const engine::FrameStats& frame() {
        e->frame();
        return e->system<engine::Renderer>().backend()->last_frame();
    }

    // The frame's pixel at (x, y), y down from the top.
    Pixel pixel(int x, int y) {
        if (pixels.rgba.empty()) pixels = e->system<engine::Renderer>().backend()->read_pixels();
        const std::uint8_t* p = &pixels.rgba[std::size_t(y * pixels.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    void shoot() {
        frame();
        pixels = e->system<engine::Renderer>().backend()->read_pixels();
    }

    GameObject& canvas() {
        GameObject& o = e->create_object("Canvas");
        o.add_component<ui::RectTransform>();
        auto& c = o.add_component<ui::Canvas>();
        c.reference_resolution = {kGlWidth, kGlHeight};
        return o;
    }

    GameObject& element(GameObject& parent, ui::Vec2 at, ui::Vec2 size) {
        GameObject& o = e->create_object("Element", &parent);
        auto& rt = o.add_component<ui::RectTransform>();
        rt.anchored_position = at;
        rt.size_delta = size;
        return o;
    }

    engine::SdlPlatform platform;
    std::unique_ptr<engine::Engine> e;
    engine::FramePixels pixels;
};

TEST_F(GlFrame, AnEmissiveCubeShowsItsColourOverTheSky) {
    cube({0, 1, 0}, material({1, 0, 0}, true));
    auto& sky = material({0.3f, 0.5f, 1});
    e->system<engine::Renderer>().settings().skybox = &sky;
    shoot();
    Pixel centre = pixel(kGlWidth / 2, kGlHeight / 2);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g + centre.b, 20);
    Pixel corner = pixel(2, 2);
    EXPECT_GT(corner.b, corner.r + 40) << "no blue sky";
}

// Renderers of one mesh and material are one instanced draw; a second material is a second.
TEST_F(GlFrame, RepeatedMeshesAreInstancedPerMaterial) {
    auto& red = material({1, 0, 0}, true);
    auto& blue = material({0, 0, 1}, true);
    for (int i = 0; i < 50; ++i)
        cube({float(i % 10) * 0.3f - 1.5f, float(i / 10) * 0.3f, 4}, red, {0.2f, 0.2f, 0.2f});
    const engine::FrameStats& one = frame();
    EXPECT_EQ(one.draw_calls, 1);
    EXPECT_EQ(one.triangles, 50 * 12);
    for (int i = 0; i < 5; ++i) cube({float(i) * 0.3f, 1.5f, 4}, blue, {0.2f, 0.2f, 0.2f});
    const engine::FrameStats& two = frame();
    EXPECT_EQ(two.draw_calls, 2);
    EXPECT_EQ(two.triangles, 55 * 12);
    // Out of view, nothing is issued.
    e->find("Eye")->transform().set_local_rotation(Quat::euler(0, 180, 0));
    EXPECT_EQ(frame().draw_calls, 0);
}

TEST_F(GlFrame, FogTurnsFarSurfacesTowardsItsColour) {
    auto& white = material({1, 1, 1}, true);
    cube({-1.2f, 1, 0}, white);
    cube({60, 1, 300}, white, {40, 40, 1});
    auto& s = e->system<engine::Renderer>().settings();
    s.fog = true;
    s.fog_color = {0, 0.5f, 0};
    s.fog_density = 0.006f;
    shoot();
    Pixel near = pixel(kGlWidth / 2 - 22, kGlHeight / 2);
    EXPECT_GT(near.r, 200) << "the near cube is fogged";
    // The far wall, about 300 m off, is mostly fog.
    Pixel far = pixel(kGlWidth / 2 + 20, kGlHeight / 2);
    EXPECT_LT(far.r, 120);
    EXPECT_GT(far.g, far.r);
}

// A box over the ground shades the ground below it from the sun; quality level 0 has no shadows.
TEST_F(GlFrame, TheSunCastsShadowsExceptAtQualityLevelZero) {
    auto& grey = material({0.8f, 0.8f, 0.8f});
    cube({0, -0.5f, 0}, grey, {40, 1, 40});
    cube({0, 2.5f, 0}, grey, {1.5f, 0.2f, 1.5f});
    sun(Quat::euler(90, 0, 0), true);
    GameObject& eye = *e->find("Eye");
    eye.transform().set_local_position({0, 6, -6});
    eye.transform().set_local_rotation(Quat::euler(45, 0, 0));
    // Under the box (the ground at the origin) and beside it.
    auto under = [&] { return pixel(kGlWidth / 2, kGlHeight / 2).sum(); };
    auto beside = [&] { return pixel(kGlWidth / 2 + 45, kGlHeight / 2).sum(); };
    shoot();
    EXPECT_LT(under(), beside() - 60);
    e->system<engine::Renderer>().set_quality_level(0);
    shoot();
    EXPECT_NEAR(under(), beside(), 15);
}

// A mesh the library replaces is drawn anew from the next frame.
TEST_F(GlFrame, AReplacedMeshIsUploadedAgain) {
    auto& library = e->system<engine::MeshLibrary>();
    library.add("thing",
                std::make_shared<engine::MeshData>(engine::shapes::box({0.2f, 0.2f, 0.2f})));
    cube({0, 1, 0}, material({1, 1, 1}, true), {1, 1, 1}, "thing");
    auto lit = [&] {
        int n = 0;
        for (int y = 0; y < kGlHeight; ++y)
            for (int x = 0; x < kGlWidth; ++x) n += pixel(x, y).sum() > 700;
        return n;
    };
    shoot();
    int small = lit();
    library.add("thing", std::make_shared<engine::MeshData>(engine::shapes::box({2, 2, 2})));
    shoot();
    EXPECT_GT(lit(), small * 20);
    EXPECT_GT(small, 0);
}

// Point and spot lights light the ground within their reach (a spot only inside its cone) and
// are uniforms of the same draws; a light switched off, dark or out of reach changes nothing.
TEST_F(GlFrame, PointAndSpotLightsLightWhatTheyReach) {
    cube({0, -0.5f, 0}, material({0.8f, 0.8f, 0.8f}), {40, 1, 40});
    // A block beyond every light's reach, drawn by itself (without the lights).
    cube({-4, 0.5f, 0}, material({0.9f, 0.3f, 0.2f}), {1.5f, 1, 1.5f});
    GameObject& eye = *e->find("Eye");
    eye.transform().set_local_position({0, 6, -6});
    eye.transform().set_local_rotation(Quat::euler(45, 0, 0));
    GameObject& lamp = e->create_object("Lamp");
    auto& light = lamp.add_component<engine::Light>();
    // The ground under the lamp, 1.5 m aside of it and 4 m aside of it.
    struct Seen {
        int under, aside, far, block, draws;
    };
    auto look = [&] {
        shoot();
        Seen s{pixel(kGlWidth / 2, kGlHeight / 2).sum(),
               pixel(kGlWidth / 2 + 18, kGlHeight / 2).sum(),
               pixel(kGlWidth / 2 + 48, kGlHeight / 2).sum(),
               pixel(kGlWidth / 2 - 48, kGlHeight / 2).r, frame().draw_calls};
        return s;
    };
    lamp.set_active(false);
    const Seen dark = look();
    ASSERT_GT(dark.block, pixel(kGlWidth / 2 - 48, kGlHeight / 2).g + 10)
        << "the block is not there";
    lamp.set_active(true);

    enum class Shows { nothing, pool, spot };
    struct Case {
        const char* what;
        engine::LightType type;
        Vec3 at;
        float pitch, intensity, range;
        bool enabled;
        Shows shows;
    };
    using engine::LightType;
    const Case cases[] = {
        {"point", LightType::point, {0, 1, 0}, 0, 1, 3, true, Shows::pool},
        {"spot down", LightType::spot, {0, 2, 0}, 90, 1, 4, true, Shows::spot},
        {"spot up", LightType::spot, {0, 2, 0}, -90, 1, 4, true, Shows::nothing},
        {"disabled", LightType::point, {0, 1, 0}, 0, 1, 3, false, Shows::nothing},
        {"intensity 0", LightType::point, {0, 1, 0}, 0, 0, 3, true, Shows::nothing},
        {"out of reach above", LightType::point, {0, 3.2f, 0}, 0, 1, 3, true, Shows::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lamp.transform().set_local_position(c.at);
        lamp.transform().set_local_rotation(Quat::euler(c.pitch, 0, 0));
        light.type = c.type;
        light.intensity = c.intensity;
        light.range = c.range;
        light.set_enabled(c.enabled);
        const Seen s = look();
        EXPECT_EQ(s.draws, dark.draws);
        EXPECT_NEAR(s.far, dark.far, 3) << "lit beyond its reach";
        EXPECT_NEAR(s.block, dark.block, 3);
        if (c.shows == Shows::nothing) {
            EXPECT_NEAR(s.under, dark.under, 3);
            EXPECT_NEAR(s.aside, dark.aside, 3);
        } else {
            EXPECT_GT(s.under, dark.under + 150);
            if (c.shows == Shows::pool) {
                EXPECT_GT(s.aside, dark.aside + 30);
                EXPECT_LT(s.aside, s.under - 60) << "no fall-off";
            } else {
                EXPECT_NEAR(s.aside, dark.aside, 3) << "lit outside its cone";
            }
        }
    }
}

// A frame shades with its 8 nearest lights: one, three, five or eight in a row each light their own
// spot, a ninth farther off lights nothing until one of the eight is switched off.
TEST_F(GlFrame, TheNearestLightsFillTheSlots) {
    cube({0, -0.5f, 0}, material({0.8f, 0.8f, 0.8f}), {40, 1, 40});
    GameObject& eye = *e->find("Eye");
    const Vec3 eye_at{0, 6, -6};
    const Quat eye_turn = Quat::euler(45, 0, 0);
    eye.transform().set_local_position(eye_at);
    eye.transform().set_local_rotation(eye_turn);
    const float fov = eye.get_component<engine::Camera>()->field_of_view;
    const engine::Mat4 view_proj = engine::perspective(fov, float(kGlWidth) / kGlHeight, 1, 100) *
                                   engine::view_matrix(eye_at, eye_turn);
    auto shown_at = [&](Vec3 world) {
        Vec3 ndc = engine::transform_point(view_proj, world);
        return pixel(int((ndc.x * 0.5f + 0.5f) * kGlWidth), int((0.5f - ndc.y * 0.5f) * kGlHeight))
            .sum();
    };
    std::vector<Vec3> spots;
    for (int i = 0; i < 8; ++i) spots.push_back({-5.25f + 1.5f * float(i), 0, 0});
    spots.push_back({0, 0, 3});  // the farthest from the camera
    shoot();
    std::vector<int> dark;
    for (Vec3 s : spots) dark.push_back(shown_at(s));
    std::vector<engine::Light*> lights;
    for (Vec3 s : spots) {
        GameObject& o = e->create_object("Lamp");
        o.transform().set_local_position(s + Vec3{0, 0.3f, 0});
        auto& l = o.add_component<engine::Light>();
        l.range = 0.7f;
        lights.push_back(&l);
    }
    // Fewer lights than the largest program holds: each still lights its spot.
    for (std::size_t n : {1, 3, 5}) {
        for (std::size_t i = 0; i < lights.size(); ++i) lights[i]->set_enabled(i < n);
        shoot();
        for (std::size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(n * 100 + i);
            if (i < n)
                EXPECT_GT(shown_at(spots[i]), dark[i] + 100);
            else
                EXPECT_NEAR(shown_at(spots[i]), dark[i], 3);
        }
    }
    for (engine::Light* l : lights) l->set_enabled(true);
    shoot();
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(shown_at(spots[i]), dark[i] + 100);
    }
    EXPECT_NEAR(shown_at(spots[8]), dark[8], 3) << "a ninth light shaded";
    lights[2]->set_enabled(false);
    shoot();
    EXPECT_NEAR(shown_at(spots[2]), dark[2], 3);
    EXPECT_GT(shown_at(spots[8]), dark[8] + 100) << "the freed slot went unused";
}

// A renderer's emission blends an emissive material from its lit look (0) to its own colour (1).
TEST_F(GlFrame, EmissionBlendsALampFromLitToGlowing) {
    GameObject& glass = cube({0, 1, 0}, material({1, 0.2f, 0}, true));
    auto& r = *glass.get_component<engine::MeshRenderer>();
    std::vector<int> red;
    for (float emission : {1.0f, 0.5f, 0.0f}) {
        r.emission = emission;
        shoot();
        red.push_back(pixel(kGlWidth / 2, kGlHeight / 2).r);
    }
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[2], 60) << "off, it shows only the dim ambient light";
    EXPECT_NEAR(red[1], (red[0] + red[2]) / 2, 12);
}

// Copies of one see-through material fade on their own (a renderer's opacity scales the
// material's alpha) and still draw in one call; a faded copy shows more of the sky behind it.
TEST_F(GlFrame, OpacityFadesOneCopyOfASeeThroughMaterial) {
    auto& sky = material({0, 0, 1});
    e->system<engine::Renderer>().settings().skybox = &sky;
    auto& glow = material({1, 0, 0, 0.8f}, true);
    cube({-1, 1, 0}, glow);
    auto& faded = *cube({1, 1, 0}, glow).get_component<engine::MeshRenderer>();
    const int left = kGlWidth / 2 - kGlWidth / 8, right = kGlWidth / 2 + kGlWidth / 8;
    std::vector<Pixel> seen;
    for (float opacity : {1.0f, 0.25f, 0.0f}) {
        faded.opacity = opacity;
        EXPECT_EQ(frame().draw_calls, 2) << "the sky, then both cubes in one";
        pixels = e->system<engine::Renderer>().backend()->read_pixels();
        seen.push_back(pixel(right, kGlHeight / 2));
        Pixel full = pixel(left, kGlHeight / 2);
        EXPECT_GT(full.r, 180) << opacity;
        EXPECT_NEAR(seen.back().b, 255 - std::lround(255 * 0.8f * opacity), 12) << opacity;
    }
    EXPECT_GT(seen[0].r, seen[1].r + 100);
    EXPECT_LT(seen[2].r, 10) << "at 0 nothing of it shows";
}

// Replacing one mesh uploads that one again and leaves the others drawn; a removed mesh draws
// nothing (its renderers are skipped) until it is added again.
TEST_F(GlFrame, MeshesAreReplacedAndRemovedOneByOne) {
    auto& library = e->system<engine::MeshLibrary>();
    auto small = [] {
        return std::make_shared<engine::MeshData>(engine::shapes::box({0.4f, 0.4f, 0.4f}));
    };
    library.add("left", small());
    library.add("right", small());
    cube({-1.2f, 1, 0}, material({1, 0, 0}, true), {1, 1, 1}, "left");
    cube({1.2f, 1, 0}, material({0, 0, 1}, true), {1, 1, 1}, "right");
    auto shown = [&] {
        shoot();
        int reds = 0, blues = 0;
        for (int y = 0; y < kGlHeight; ++y)
            for (int x = 0; x < kGlWidth; ++x) {
                Pixel p = pixel(x, y);
                reds += p.r > 200 && p.b < 50;
                blues += p.b > 200 && p.r < 50;
            }
        return std::pair{reds, blues};
    };
    auto [red0, blue0] = shown();
    ASSERT_GT(red0, 0);
    ASSERT_GT(blue0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        // Replaced every frame, as an animated mesh is, and larger each time.
        library.add("left", std::make_shared<engine::MeshData>(
                                engine::shapes::box({0.6f + 0.2f * float(frame), 0.6f, 0.6f})));
        auto [red, blue] = shown();
        EXPECT_GT(red, red0);
        EXPECT_EQ(blue, blue0);
    }
    library.remove("right");
    EXPECT_EQ(shown().second, 0);
    EXPECT_GT(shown().first, red0);
    library.add("right", small());
    EXPECT_EQ(shown().second, blue0);
}

// Horizontal fill shows the left part; radial fill grows clockwise from the top.
TEST_F(GlFrame, ImagesShowTheirFilledPart) {
    struct Case {
        ui::FillMethod method;
        float amount;
        int shown_x, shown_y, hidden_x, hidden_y;
    };
    const Case cases[] = {
        {ui::FillMethod::horizontal, 0.5f, 20, 60, 140, 60},
        {ui::FillMethod::radial360, 0.25f, 120, 30, 40, 90},  // the top-right quarter only
        {ui::FillMethod::radial360, 0.75f, 40, 90, 40, 30},   // all but the top-left quarter
    };
    GameObject& c = canvas();
    auto& img = element(c, {0, 0}, {kGlWidth, kGlHeight}).add_component<ui::Image>();
    img.color = {1, 0, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.method) * 100 + int(k.amount * 100));
        img.fill_method = k.method;
        img.set_fill_amount(k.amount);
        shoot();
        EXPECT_GT(pixel(k.shown_x, k.shown_y).r, 240);
        EXPECT_LT(pixel(k.hidden_x, k.hidden_y).r, 30);
    }
}

// An element turned about z draws turned about its pivot (counter-clockwise for a positive angle),
// and its children turn with it about the same point.
TEST_F(GlFrame, TurnedElementsDrawTurnedWithTheirChildren) {
    GameObject& c = canvas();
    GameObject& bar = element(c, {0, 0}, {100, 16});
    bar.add_component<ui::Image>().color = {1, 0, 0};
    GameObject& tip = element(bar, {40, 0}, {12, 12});
    tip.add_component<ui::Image>().color = {0, 1, 0};
    shoot();
    EXPECT_GT(pixel(120, 60).g, 240) << "upright: the tip on the right";
    EXPECT_LT(pixel(80, 30).r, 30);

    bar.transform().set_local_rotation(Quat::euler(0, 0, 90));
    shoot();
    EXPECT_GT(pixel(80, 40).r, 240) << "the bar stands upright";
    EXPECT_LT(pixel(115, 60).r + pixel(115, 60).g, 30);
    EXPECT_GT(pixel(80, 20).g, 240) << "the tip went up with it";
    EXPECT_LT(pixel(120, 60).g, 30);
}

// Text draws glyphs inside its rectangle; a button darkens while the pointer holds it.
TEST_F(GlFrame, TextDrawsGlyphsAndAHeldButtonDarkens) {
    GameObject& c = canvas();
    GameObject& label = element(c, {0, 30}, {150, 40});
    auto& t = label.add_component<ui::Text>();
    t.text = "Bus 42";
    t.font_size = 30;
    t.alignment = ui::TextAnchor::middle_center;
    GameObject& b = element(c, {0, -30}, {100, 40});
    b.add_component<ui::Image>().color = {0.2f, 0.4f, 1};
    b.add_component<ui::Button>();
    shoot();
    int ink = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 5; x < 155; ++x) ink += pixel(x, y).sum() > 600;
    EXPECT_GT(ink, 100) << "no glyphs";
    EXPECT_LT(pixel(5, 5).sum(), 100) << "ink outside the text";
    int released = pixel(80, 90).b;
    e->system<ui::UiSystem>().pointer_down({80, 30});
    shoot();
    EXPECT_LT(pixel(80, 90).b, released - 30);
}

// F3's overlay writes the frame's figures in the top-left corner, over the scene; off, the corner
// shows the scene. Its draws are counted with the frame's.
TEST_F(GlFrame, TheOverlayShowsTheFiguresWhenSwitchedOn) {
    cube({0, 1, 0}, material({0, 0, 0}, true), {20, 20, 1});
    auto corner_ink = [&] {
        int n = 0;
        for (int y = 2; y < 40; ++y)
            for (int x = 2; x < 120; ++x) n += pixel(x, y).sum() > 300;
        return n;
    };
    shoot();
    int draws = frame().draw_calls;
    EXPECT_EQ(corner_ink(), 0);
    engine::EventPump pump(*e);
    std::vector<engine::PlatformEvent> f3(1);
    f3[0].type = engine::PlatformEvent::Type::key;
    f3[0].key = engine::Key::f3;
    f3[0].down = true;
    pump.apply(f3);
    ASSERT_TRUE(e->system<engine::Renderer>().show_overlay);
    shoot();
    EXPECT_GT(corner_ink(), 50);
    EXPECT_GT(frame().draw_calls, draws);
}

// Typing through the platform reaches the focused field, not the driving keys; the caret shows.
TEST_F(GlFrame, TypingGoesToTheFocusedFieldWithACaret) {
    GameObject& c = canvas();
    GameObject& f = element(c, {0, 0}, {140, 40});
    f.add_component<ui::Image>().color = {0, 0, 0};
    auto& field = f.add_component<ui::InputField>();
    GameObject& shown = element(f, {0, 0}, {130, 36});
    auto& text = shown.add_component<ui::Text>();
    text.font_size = 24;
    text.alignment = ui::TextAnchor::middle_left;
    text.raycast_target = false;
    field.text_component = &text;
    e->system<ui::UiSystem>().click({80, 60});
    ASSERT_TRUE(field.focused());

    engine::EventPump pump(*e);
    using T = engine::PlatformEvent::Type;
    std::vector<engine::PlatformEvent> events(4);
    events[0].type = T::key;
    events[0].key = engine::Key::w;
    events[0].down = true;
    events[1].type = T::text;
    events[1].text = "wé";
    events[2].type = T::backspace;
    events[3].type = T::text;
    events[3].text = "s";
    pump.apply(events);
    EXPECT_EQ(field.text(), "ws");
    EXPECT_FALSE(e->system<engine::Input>().key(engine::Key::w));
    // The caret: an upright bar of the text's colour just right of the last glyph, gone with the
    // focus.
    auto rightmost_ink = [&] {
        shoot();
        int last = 0;
        for (int x = 0; x < kGlWidth; ++x)
            if (pixel(x, 60).sum() > 600) last = x;
        return last;
    };
    int with_caret = rightmost_ink();
    e->system<ui::UiSystem>().drop_focus();
    int without = rightmost_ink();
    EXPECT_GT(without, 10) << "no text";
    EXPECT_GT(with_caret, without);
}

}  // namespace

// A texture camera at the eye looking back draws what stands behind the eye into its texture, and
// a pane in front of the eye showing that texture shows it: the red block behind, never the green
// one ahead. The block stands on the eye's right: mirrored, it shows on the pane's right, as in
// a mirror; unmirrored, on its left.
TEST_F(GlFrame, APaneShowsWhatATextureCameraBehindTheEyeSees) {
    GameObject& back = e->create_object("Looking_Back");
    back.transform().set_local_position({0, 1, -6});
    back.transform().set_local_rotation(Quat::euler(0, 180, 0));
    auto& mirror = back.add_component<engine::TextureCamera>();
    mirror.texture = "mirror";
    mirror.width = 64;
    mirror.height = 32;
    cube({1.5f, 1, -12}, material({1, 0, 0}, true), {2, 2, 2});
    cube({2, 1, 0}, material({0, 1, 0}, true));

    // The pane covers the left half of the view, 3 m ahead, top row of the picture at its top.
    engine::shapes::MeshBuilder pane;
    pane.quad({-0.1f, 0, -3}, {-2.3f, 0, -3}, {-2.3f, 2, -3}, {-0.1f, 2, -3}, {1, 1, 1}, 0, {1, 1},
              {0, 1}, {0, 0}, {1, 0});
    e->system<engine::MeshLibrary>().add("pane", std::make_shared<engine::MeshData>(pane.take()));
    engine::Material& shows = material({1, 1, 1}, true);
    shows.main_texture = "mirror";
    cube({0, 0, 0}, shows, {1, 1, 1}, "pane");

    struct Case {
        bool mirrored;
        int red_x, clear_x;  // pixel columns on the pane
    };
    for (Case c : {Case{true, 51, 25}, Case{false, 25, 51}}) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "not mirrored");
        mirror.mirrored = c.mirrored;
        shoot();
        Pixel red = pixel(c.red_x, kGlHeight / 2), other = pixel(c.clear_x, kGlHeight / 2);
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g + red.b, 40);
        EXPECT_LT(other.r, 60);
        for (int x = 2; x < 74; ++x)
            for (int y = 30; y < 90; y += 4) {
                Pixel p = pixel(x, y);
                ASSERT_FALSE(p.g > 150 && p.r < 80) << "green in the pane at " << x << "," << y;
            }
        Pixel ahead = pixel(115, kGlHeight / 2);
        EXPECT_GT(ahead.g, 200) << "the green block seen straight ahead";
        EXPECT_LT(ahead.r, 40);
    }
}
