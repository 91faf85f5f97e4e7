// The garage: its showroom in the 3D scene - a round floor under a light, the four buses
// Vehicle[0..3] in their liveries (only the shown one is active), the showroom camera orbiting
// the floor with RG_RotateAround - and the garage panel over it: browse arrows at the screen's
// sides, the bus name and price, lock or selected mark, buy, watch-advertisement and select
// buttons, three stat bars, the two message panels and the profile manager's driver card.
// Dragging anywhere on the panel that is not a button turns the camera. The showroom's sky is the
// player's choice of three (day, dusk, night), kept by name and restored on every visit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "game/common/bus_look.h"
#include "game/common/sound_bank.h"
#include "game/common/ui_theme.h"
#include "game/core/play_selection.h"
#include "game/frontend/VehicleSelection.h"
#include "game/frontend/scene/garage_build.h"
#include "game/frontend/scene/menu_wiring.h"
#include "game/world/OrbitDragArea.h"
#include "game/world/RG_RotateAround.h"
#include "game/world/SkyboxChange.h"

namespace game::garage {

namespace {

using namespace menu_ui;
using namespace engine::ui::anchors;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::ui::Vec2;

constexpr Vec3 kFloorCentre{0, 0, 0};
// Below the bus's middle, so the bus stands in the upper half of the view, clear of the panel.
constexpr Vec3 kOrbitTarget{0, 0.2f, 0};

engine::Material& material(Build& b, GameObject& holder, std::string name, engine::Color colour) {
    auto& m = b.e.create_object(std::move(name), &holder).add_component<engine::Material>();
    m.name = m.game_object().name();
    m.color = colour;
    return m;
}

GameObject& shape(Build& b, std::string name, GameObject& parent, const char* mesh, Vec3 at,
                  Vec3 size, engine::Material& m, Quat rotation = {}) {
    GameObject& o = b.e.create_object(std::move(name), &parent);
    o.transform().set_local_position(at);
    o.transform().set_local_rotation(rotation);
    o.transform().set_local_scale(size);
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = mesh;
    r.materials = {&m};
    return o;
}

// A bus in its livery, standing on the floor, its front toward +z; only the shown one is active.
GameObject& bus(Build& b, GameObject& parent, int index, engine::Material& shade) {
    GameObject& o = b.e.create_object("Vehicle[" + std::to_string(index) + "]", &parent);
    look::dress_bus(b.e, o, index);
    // A painted shade on the floor under the bus grounds it without a shadow map.
    shape(b, "Floor_Shade", o, "cube", {0, 0.01f, 0}, {3.0f, 0.02f, 12.6f}, shade);
    o.set_active(index == PlaySelection::_index);
    return o;
}

// ---------------------------------------------------------------- the skies

using engine::Color;

Color mix(Color a, Color c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (c.r - a.r) * t, a.g + (c.g - a.g) * t, a.b + (c.b - a.b) * t, 1};
}

float hash01(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65535.0f;
}

// From the horizon colour up to the zenith's; below the horizon, toward the hall's floor colour.
Color gradient(float v, Color zenith, Color horizon, Color below) {
    if (v >= 0.5f) return mix(horizon, below, (v - 0.5f) * 8);
    return mix(horizon, zenith, std::pow((0.5f - v) / 0.5f, 0.55f));
}

// A glow round a point of the sky: `u` across the horizon, `height` above it (0 to 1).
float glow(float u, float v, float at_u, float at_height, float spread) {
    float du = std::abs(u - at_u);
    du = std::min(du, 1 - du) * 4;
    float dv = (0.5f - v) / 0.5f - at_height;
    return std::exp(-(du * du + dv * dv) / spread);
}

Color day_sky(float u, float v, int, int) {
    Color c = gradient(v, {0.2f, 0.45f, 0.86f}, {0.76f, 0.87f, 0.98f}, {0.6f, 0.66f, 0.74f});
    return mix(c, {1, 1, 0.92f}, glow(u, v, 0.15f, 0.55f, 0.02f));
}

Color dusk_sky(float u, float v, int, int) {
    Color c = gradient(v, {0.13f, 0.11f, 0.32f}, {0.98f, 0.55f, 0.32f}, {0.35f, 0.25f, 0.3f});
    return mix(c, {1, 0.82f, 0.5f}, glow(u, v, 0.3f, 0.04f, 0.03f));
}

Color night_sky(float u, float v, int x, int y) {
    Color c = gradient(v, {0.01f, 0.02f, 0.07f}, {0.08f, 0.11f, 0.22f}, {0.05f, 0.06f, 0.1f});
    c = mix(c, {0.85f, 0.88f, 0.95f}, glow(u, v, 0.6f, 0.35f, 0.001f) * 1.5f);
    // Stars, thinning toward the haze of the horizon.
    if (v < 0.46f && hash01(x, y) > 0.992f)
        c = mix(c, {0.95f, 0.95f, 1}, (0.4f + 0.6f * hash01(y, x)) * (1.2f - v * 2));
    return c;
}

struct ShowroomSky {
    const char* button;  // the garage panel's button, under "Sky"
    const char* caption;
    const char* material;  // its name: what the store keeps and the resources load
    Color (*pixel)(float u, float v, int x, int y);
};

constexpr std::array<ShowroomSky, 3> kSkies = {{
    {"Day", "Day", "Showroom_Day", day_sky},
    {"Dusk", "Dusk", "Showroom_Dusk", dusk_sky},
    {"Night", "Night", "Showroom_Night", night_sky},
}};

// A sky picture wrapping once round the horizon (u) from the zenith (v = 0) to the nadir (1).
void add_sky_texture(engine::Engine& e, const ShowroomSky& sky) {
    auto& textures = e.system<engine::TextureLibrary>();
    if (textures.find(sky.material)) return;
    constexpr int kWidth = 512, kHeight = 256;
    auto picture = std::make_shared<engine::TextureData>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture->set(x, y,
                         sky.pixel((float(x) + 0.5f) / kWidth, (float(y) + 0.5f) / kHeight, x, y));
    textures.add(sky.material, std::move(picture));
}

// The three skies as materials loadable by name, and the chooser that shows the stored one (the
// day when none is stored, or when the stored one no longer exists).
void skies(Build& b, GameObject& showroom) {
    GameObject& holder = b.e.create_object("Skies", &showroom);
    auto& chooser = b.e.create_object("Showroom_Sky").add_component<SkyboxChange>();
    for (const ShowroomSky& sky : kSkies) {
        add_sky_texture(b.e, sky);
        auto& m = b.e.create_object(sky.button, &holder).add_component<engine::Material>();
        m.name = sky.material;
        m.color = {1, 1, 1, 1};
        m.main_texture = sky.material;
        b.e.system<engine::Resources>().add_material(m);
        if (!chooser.defaultSkybox) chooser.defaultSkybox = &m;
    }
}

// Bottom left, under the stat bars: one button per sky.
void sky_buttons(Build& b, GameObject& garage) {
    auto& chooser = *b.e.find("Showroom_Sky")->get_component<SkyboxChange>();
    GameObject& row = b.ui.element("Sky", garage, {40, 40}, {470, 220}, kBottomLeft);
    row.get_component<engine::ui::RectTransform>()->pivot = {0, 0};
    b.ui.text("Label", row, {0, 60}, {470, 70}, "Showroom sky", 36);
    for (std::size_t i = 0; i < kSkies.size(); ++i) {
        engine::ui::Button& pressed = b.ui.button(
            kSkies[i].button, row, {-160 + 160 * float(i), -45}, {150, 110}, kSkies[i].caption);
        pressed.add_persistent_listener(b.menu, "Mainmenu", "Buttenlcick");
        pressed.add_persistent_listener(chooser, "SkyboxChange", "ChangeSkybox",
                                        string_arg(kSkies[i].material));
    }
}

}  // namespace

void build_showroom(Build& b) {
    look::add_bus_looks(b.e);
    GameObject& showroom = b.e.create_object("Showroom");
    GameObject& materials = b.e.create_object("Materials", &showroom);
    engine::Material& floor = material(b, materials, "Floor", {0.82f, 0.84f, 0.88f, 1});
    engine::Material& ring = material(b, materials, "Floor_Ring", {0.98f, 0.78f, 0.2f, 1});
    engine::Material& wall = material(b, materials, "Wall", {0.22f, 0.28f, 0.4f, 1});
    engine::Material& shade = material(b, materials, "Floor_Shade", {0.42f, 0.44f, 0.5f, 1});
    shape(b, "Floor", showroom, "cylinder", kFloorCentre + Vec3{0, -0.1f, 0}, {18, 0.2f, 18},
          floor);
    shape(b, "Floor_Ring", showroom, "cylinder", kFloorCentre + Vec3{0, -0.12f, 0}, {19, 0.2f, 19},
          ring);
    shape(b, "Hall", showroom, "cube", {0, -0.4f, 0}, {120, 0.4f, 120}, wall);
    skies(b, showroom);

    GameObject& sun = b.e.create_object("Showroom_Light", &showroom);
    // Steep and from the camera's side, so the sides the camera sees as it circles stay lit.
    sun.transform().set_local_rotation(Quat::euler(60, 30, 0));
    auto& light = sun.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.color = {1, 0.97f, 0.92f, 1};
    light.intensity = 1.2f;
    // No shadow map: on a software renderer it costs the menu its 60 frames a second.
    light.shadows = false;
    auto& settings = b.e.system<engine::Renderer>().settings();
    settings.ambient_sky_color = {0.75f, 0.78f, 0.85f, 1};
    settings.fog = false;

    GameObject& turntable = b.e.create_object("Turntable", &showroom);
    turntable.transform().set_local_position(kOrbitTarget);
    GameObject& buses = b.e.create_object("Buses", &showroom);
    auto& garage = b.e.create_object("VehicleSelection").add_component<VehicleSelection>();
    for (int i = 0; i < frontend::kBuses; ++i) {
        garage.Vehicle.push_back(&bus(b, buses, i, shade));
        garage.VehiclePrice.push_back(b.content.bus_prices[std::size_t(i)]);
    }

    GameObject& camera = b.e.create_object("Main Camera");
    camera.transform().set_rotation(Quat::euler(12, 35, 0));
    camera.add_component<engine::Camera>();
    auto& orbit = camera.add_component<RG_RotateAround>();
    orbit.target = &turntable;
    orbit.distance = 17;
    orbit.yMinLimit = 2;
    orbit.yMaxLimit = 45;
    orbit.rotationSpeed = 1;
}

namespace {

using Texts = engine::Ref<engine::ui::Text> VehicleSelection::*;
using Bars = engine::Ref<engine::ui::Image> VehicleSelection::*;

void stat_bars(Build& b, VehicleSelection& g, GameObject& parent) {
    GameObject& box = b.ui.panel("Stats", parent, {40, 0}, {520, 380}, kLeft);
    box.get_component<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    const std::array<std::tuple<const char*, const char*, Bars, const char*, Texts>, 3> kBars = {{
        {"Speed", "Fillimage", &VehicleSelection::Fillimage, "Persentage",
         &VehicleSelection::Persentage},
        {"Handling", "Fillimage1", &VehicleSelection::Fillimage1, "Persentage1",
         &VehicleSelection::Persentage1},
        {"Comfort", "Fillimage2", &VehicleSelection::Fillimage2, "Persentage2",
         &VehicleSelection::Persentage2},
    }};
    float y = 110;
    for (const auto& [label, bar, bar_field, percent, percent_field] : kBars) {
        b.ui.text(std::string(label) + "_Label", box, {-120, y + 30}, {240, 60}, label, 36);
        GameObject& track = b.ui.panel(std::string(label) + "_Track", box, {-20, y - 25}, {400, 34},
                                       {0.25f, 0.3f, 0.42f, 1});
        engine::ui::Image& fill = b.ui.image(bar, track, {0, 0}, {400, 34}, "");
        fill.color = colours::kGold;
        fill.fill_method = engine::ui::FillMethod::horizontal;
        fill.set_fill_amount(0.3f);
        g.*bar_field = &fill;
        g.*percent_field = &b.ui.text(percent, box, {200, y + 30}, {120, 60}, "25%", 36);
        y -= 110;
    }
}

engine::ui::Button& garage_button(Build& b, VehicleSelection& g, GameObject& parent,
                                  const char* name, const char* command, const char* caption,
                                  Vec2 at, Vec2 size, engine::Color colour, Vec2 anchor = kCentre) {
    engine::ui::Button& pressed = b.ui.button(name, parent, at, size, caption, colour, anchor);
    pressed.add_persistent_listener(b.menu, "Mainmenu", "Buttenlcick");
    pressed.add_persistent_listener(g, "VehicleSelection", command);
    return pressed;
}

void message_panels(Build& b, VehicleSelection& g, GameObject& parent) {
    const std::array<std::pair<const char*, const char*>, 2> kMessages = {
        {{"Not enough cash", "Drive more levels to earn cash"}, {"Bus bought!", "It is yours"}}};
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        GameObject& p = b.ui.panel("Panel[" + std::to_string(i) + "]", parent, colours::kShade);
        GameObject& box = b.ui.panel("Frame", p, {0, 0}, {980, 520});
        b.ui.text("Title", box, {0, 150}, {900, 100}, kMessages[i].first, 60);
        b.ui.text("Text", box, {0, 30}, {900, 80}, kMessages[i].second, 40);
        garage_button(b, g, box, "Ok", "Ok", "OK", {0, -150}, {300, 130}, colours::kGo);
        p.set_active(false);
        g.Panel.push_back(&p);
    }
}

}  // namespace

void build_garage_panel(Build& b) {
    VehicleSelection& g = *b.e.find("VehicleSelection")->get_component<VehicleSelection>();
    g.Main = &b.menu;
    GameObject& garage = b.ui.stretched("Garage_panel", b.canvas);
    // Behind every control: drags here turn the showroom camera.
    GameObject& area = b.ui.stretched("Orbit_Area", garage);
    auto* camera = b.e.find("Main Camera");
    area.add_component<OrbitDragArea>().orbit = camera->get_component<RG_RotateAround>();

    garage_button(b, g, garage, "Back", "Back", "Back", {40, -40}, {220, 120}, colours::kWarn,
                  kTopLeft)
        .game_object()
        .get_component<engine::ui::RectTransform>()
        ->pivot = {0, 1};
    b.ui.text("Title", garage, {0, -190}, {800, 100}, "Garage", 64, kTop);
    GameObject& cash = b.ui.panel("Cash", garage, {-40, -40}, {420, 120}, kTopRight);
    cash.get_component<engine::ui::RectTransform>()->pivot = {1, 1};
    b.ui.image("Coin", cash, {-140, 0}, {84, 84}, "coin");
    g.totalCoins = &b.ui.text("totalCoins", cash, {50, 0}, {280, 100}, "0", 56);

    // The left arrow stands right of the stat bars.
    GameObject& left = garage_button(b, g, garage, "BtnLeft", "Left", "<", {600, 0}, {150, 220},
                                     colours::kButton, kLeft)
                           .game_object();
    left.get_component<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    GameObject& right = garage_button(b, g, garage, "BtnRight", "Right", ">", {-40, 0}, {150, 220},
                                      colours::kButton, kRight)
                            .game_object();
    right.get_component<engine::ui::RectTransform>()->pivot = {1, 0.5f};
    g.BtnLeft = &left;
    g.BtnRight = &right;
    left.set_active(PlaySelection::_index > 0);
    right.set_active(PlaySelection::_index < frontend::kBuses - 1);

    stat_bars(b, g, garage);
    sky_buttons(b, garage);

    // The shown bus: name, price, lock or selected mark.
    GameObject& info = b.ui.panel("Bus_Info", garage, {0, 300}, {700, 170}, kBottom);
    GameObject& names = b.ui.stretched("Bus_Names", info);
    for (int i = 0; i < frontend::kBuses; ++i) {
        engine::ui::Text& name = b.ui.text("Bus_Name[" + std::to_string(i) + "]", names, {0, 38},
                                           {660, 80}, look::bus_look_name(i), 52);
        name.game_object().set_active(i == PlaySelection::_index);
        g.Bus_Name.push_back(&name.game_object());
    }
    g.lockImage = &b.ui.image("lockImage", info, {-230, -40}, {72, 72}, "lock").game_object();
    g.SelectImage = &b.ui.image("SelectImage", info, {-230, -40}, {72, 72}, "tick").game_object();
    g.price = &b.ui.text("price", info, {40, -40}, {440, 70}, "", 46);

    g.buyButton = &garage_button(b, g, garage, "buyButton", "Buy", "Buy", {-230, 140}, {400, 140},
                                 colours::kGold, kBottom)
                       .game_object();
    g.WatchADBtn = &garage_button(b, g, garage, "WatchADBtn", "Unlock_Vehicles", "Watch Ad",
                                  {230, 140}, {400, 140}, colours::kButton, kBottom)
                        .game_object();
    g.selectButton = &garage_button(b, g, garage, "selectButton", "Select", "Select", {0, 140},
                                    {520, 150}, colours::kGo, kBottom)
                          .game_object();

    // The profile manager's display: who drives.
    GameObject& driver = b.ui.panel("Driver", garage, {-40, -180}, {460, 150}, kTopRight);
    driver.get_component<engine::ui::RectTransform>()->pivot = {1, 1};
    b.driver_card = &driver;

    message_panels(b, g, garage);
    garage.set_active(false);
    b.menu.Garage_panel = &garage;

    auto& engine_sound = b.e.create_object("Engine_sound").add_component<engine::AudioSource>();
    engine_sound.clip = sounds::clip(b.e, sounds::engine_rev);
    g.Engine_sound = &engine_sound;
}

}  // namespace game::garage
