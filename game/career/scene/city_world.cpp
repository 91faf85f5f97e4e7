// The city's small world behaviours: the driving screen's stopwatch, odometer and speed gauge,
// and the rain level's thunderstorm, whose lightning flashes a bolt over the level's streets with
// a clap of thunder at the end of each flash; the third level's glowing start arch with its tip.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/common/sound_bank.h"
#include "game/common/speed_gauge.h"
#include "game/world/AtlasUI.h"
#include "game/world/Billboard.h"
#include "game/world/Button1.h"
#include "game/world/DistanceMeasure.h"
#include "game/world/Gateopen.h"
#include "game/world/LargeMap.h"
#include "game/world/LevelTimer.h"
#include "game/world/Lightning.h"
#include "game/world/LookAtCamera.h"
#include "game/world/NextCheckpoint.h"
#include "game/world/Rotatecamera.h"
#include "game/world/SkyboxManager.h"
#include "game/world/Waypointsys.h"
#include "game/world/csDestroyEffect.h"
#include "game/world/texture_offset.h"

namespace game::city {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

constexpr int kRainLevel = 1;
constexpr const char* kBoltMesh = "lightning_bolt";

// Top right, beside the pause button: the level's time, under it the odometer (the metres
// driven this level), and under them the speed gauge with the speed in figures.
void driving_gauges(Build& b, GameObject& canvas) {
    GameObject& clock = b.ui.element("Level_Timer", canvas, from_anchor({560, 480}, ui::kTopRight),
                                     {220, 80}, ui::kTopRight);
    clock.add_component<ui::Image>().color = {0.05f, 0.08f, 0.15f, 0.6f};
    clock.add_component<LevelTimer>().timerText =
        &b.ui.text("Time", clock, {0, 0}, {220, 80}, "00:00", 40);

    GameObject& odometer = b.ui.element("Odometer", canvas, from_anchor({560, 412}, ui::kTopRight),
                                        {240, 44}, ui::kTopRight);
    odometer.add_component<ui::Image>().color = {0.05f, 0.08f, 0.15f, 0.6f};
    b.ui.text("Caption", odometer, {-62, 0}, {110, 44}, "Driven", 24);
    ui::Text& total = b.ui.text("Distance_Text", odometer, {56, 0}, {124, 44}, "0 m", 30);
    for (const auto& bus : b.g.Bus_Player)
        if (bus) bus->add_component<DistanceMeasure>().distanceText = &total;

    add_speed_gauge(b.ui, canvas, from_anchor({560, 270}, ui::kTopRight), ui::kTopRight);
}

// A jagged bolt of light from the clouds to the rooftops, `height` metres tall.
engine::MeshData bolt_mesh(float height) {
    engine::shapes::MeshBuilder m;
    const engine::Color white{0.95f, 0.97f, 1, 1};
    constexpr float kZig[] = {0, 6, -3, 8, 1, 10, 4};
    float step = height / float(std::size(kZig) - 1);
    for (std::size_t i = 0; i + 1 < std::size(kZig); ++i) {
        float y0 = height - step * float(i), y1 = y0 - step;
        float w0 = 2.2f - 0.25f * float(i), w1 = w0 - 0.25f;
        Vec3 a{kZig[i] - w0, y0, 0}, c{kZig[i + 1] - w1, y1, 0};
        Vec3 bb{kZig[i] + w0, y0, 0}, d{kZig[i + 1] + w1, y1, 0};
        m.quad(c, d, bb, a, white);  // seen from -z
        m.quad(a, bb, d, c, white);  // and from +z
    }
    return m.take();
}

// The rain level's storm, over the middle of its route: flashes every 5 to 30 s.
void thunderstorm(Build& b) {
    if (b.g.Levels.size() <= kRainLevel || !b.g.Levels[kRainLevel]) return;
    const LevelLayout* layout = b.map.level(kRainLevel);
    if (!layout || layout->route.empty()) return;
    Vec3 over = layout->route[layout->route.size() / 2];

    b.e.system<engine::MeshLibrary>().add(kBoltMesh,
                                          std::make_shared<engine::MeshData>(bolt_mesh(180)));
    auto& glow =
        make(b.e, "Bolt_Material", &*b.g.Levels[kRainLevel]).add_component<engine::Material>();
    glow.name = "Lightning";
    glow.color = {1, 1, 1, 1};
    glow.enable_keyword("_EMISSION");

    GameObject& storm = make(b.e, "Storm", &*b.g.Levels[kRainLevel]);
    storm.add_component<engine::AudioSource>();  // the thunder's
    GameObject& flash =
        make(b.e, "Lightning_Flash", &storm, {over.x + 120, 60, over.z + 260}, facing({0, 0, -1}));
    draw(flash, kBoltMesh, &glow);
    auto& light = flash.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.color = {0.85f, 0.9f, 1, 1};
    light.intensity = 2;
    flash.set_active(false);

    auto& strike = storm.add_component<Lightning>();
    strike.lightning = &flash;
    strike.Thunder = {sounds::clip(b.e, sounds::thunder)};
}

// The depot the first level's bus leaves from: a gate across its lane that swings up as the bus
// reaches it and down behind it, and the depot's guard, who turns to watch the camera.
constexpr int kDepotLevel = 0;
constexpr float kGateAt = 62;  // metres along the level's route, past its first announcement
constexpr float kGateSensorAhead = 12;
constexpr float kGateOpenDegrees = 80;
constexpr float kGateSeconds = 1.2f;

void depot_gate(Build& b, GameObject& root) {
    const LevelLayout* layout = b.map.level(kDepotLevel);
    if (!layout || layout->route.size() < 2) return;
    Route route(layout->route, b.map);
    RoutePoint p = route.at(kGateAt);
    float half = p.width / 2;
    GameObject& gate = make(b.e, "Depot_Gate", &root, p.position, facing(p.forward));
    box_prop(b, "Post", gate, {half + 0.4f, 0, 0}, {0.5f, 1.6f, 0.5f}, b.palette.barrier);
    GameObject& arm = make(b.e, "Arm", &gate, {half, 1.1f, 0});
    GameObject& bar = make(b.e, "Bar", &arm, {-half / 2, 0, 0});
    bar.transform().set_local_scale({half, 0.2f, 0.2f});
    draw(bar, "barrier_bar", b.palette.barrier);
    engine::BoolClip up{"open",
                        kGateSeconds,
                        false,
                        {engine::BlendChannel::rotation("Arm", {0, 0, -kGateOpenDegrees})}};
    engine::BoolClip down{
        "close", kGateSeconds, false, {engine::BlendChannel::rotation("Arm", {0, 0, 0})}};
    gate.add_component<engine::Animator>().set_clips({{}, {up, down}, {}});

    RoutePoint s = route.at(kGateAt - kGateSensorAhead);
    GameObject& sensor = make(b.e, "Gate_Sensor", &root, s.position, facing(s.forward));
    box(sensor, {p.width, 4, 12}, {0, 2, 0}, true);
    sensor.add_component<Gateopen>().Parking_gate = &gate;

    GameObject& guard = make(b.e, "Depot_Guard", &root,
                             p.position + right_of(p.forward) * (half + 2.5f), facing(p.forward));
    draw(guard, look::figure_mesh(2), b.palette.figure);
    guard.add_component<LookAtCamera>().lookOnlyOnAwake = true;
}

// A board on the pavement beside the first stretch of each level's route advertising another of
// the studio's games: its face scrolls, turns to the camera, and a press on it opens the store
// page (the content's cross-promotion address).
void advert_board(Build& b, GameObject& root) {
    if (b.map.cross_promotion_url.empty()) return;
    auto& face = make(b.e, "Advert_Material", &root).add_component<engine::Material>();
    face.name = "Advert";
    face.main_texture = "advert_stripes";
    face.enable_keyword("_EMISSION");
    auto& texture = b.e.system<engine::TextureLibrary>();
    if (!texture.find("advert_stripes")) {
        auto stripes = std::make_shared<engine::TextureData>(64, 64);
        const engine::Color bands[] = {{0.95f, 0.35f, 0.2f}, {1, 0.8f, 0.2f}, {0.2f, 0.6f, 0.95f}};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) stripes->set(x, y, bands[((x + y) / 11) % 3]);
        texture.add("advert_stripes", std::move(stripes));
    }
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout || layout->route.size() < 2) return;
    Route route(layout->route, b.map);
    RoutePoint p = route.at(38);
    Vec3 at = p.position + right_of(p.forward) * (p.width / 2 + 4);
    GameObject& board = make(b.e, "Advert_Board", &root, at, facing(p.forward));
    box_prop(b, "Pole", board, {0, 0, 0}, {0.3f, 3, 0.3f}, b.palette.lamp);
    GameObject& panel = make(b.e, "Panel", &board, {0, 3, 0});
    box(panel, {4, 2.4f, 0.3f}, {0, 1.2f, 0});
    GameObject& picture = make(b.e, "Picture", &panel, {0, 1.2f, 0});
    picture.transform().set_local_scale({4, 2.4f, 1});
    draw(picture, "quad", &face);
    picture.add_component<Billboard>();
    auto& scroll = board.add_component<texture_offset>();
    scroll.ThisMat = &face;
    scroll.y = true;
    scroll.speed = 0.1f;
    auto& link = board.add_component<Button1>();
    link.button = &panel;
    link.address = b.map.cross_promotion_url;
}

// Markers along the selected level's route for the people who lay out levels (its corners), and
// between its checkpoints the marker that knows both.
void route_markers(Build& b, GameObject& root) {
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout) return;
    GameObject& markers = make(b.e, "Route_Markers", &root);
    for (std::size_t i = 0; i < layout->route.size(); ++i) {
        auto& w = make(b.e, indexed("Waypoint", int(i)), &markers, layout->route[i])
                      .add_component<Waypointsys>();
        w.color = {1, 0.6f, 0.1f, 1};
        w.radius = 1.5f;
        w.iconName = "corner";
    }
    if (b.g.Levels.size() <= std::size_t(b.level_no) || !b.g.Levels[std::size_t(b.level_no)])
        return;
    std::vector<GameObject*> checkpoints;
    for (engine::Transform* c : b.g.Levels[std::size_t(b.level_no)]->transform().children())
        if (c->game_object().compare_tag("CheckpointM1")) checkpoints.push_back(&c->game_object());
    for (std::size_t i = 0; i + 1 < checkpoints.size(); ++i) {
        Vec3 mid =
            (checkpoints[i]->transform().position() + checkpoints[i + 1]->transform().position()) *
            0.5f;
        auto& between = make(b.e, indexed("Next_Checkpoint", int(i)), &markers, mid)
                            .add_component<NextCheckpoint>();
        between.PreviusCheckpoint = checkpoints[i];
        between.NxtCheckpoint = checkpoints[i + 1];
    }
}

ui::Button& plain_button(Build& b, GameObject& parent, std::string name, std::string caption,
                         Vec2 at, Vec2 size, Vec2 anchor = ui::kCentre) {
    // The driving screen's look, its captions one size.
    ui::ButtonStyle style = ui_theme().city_button;
    style.caption_scale = 0;
    style.caption_max = 26;
    return b.ui.button(std::move(name), parent, from_anchor(at, anchor), size, std::move(caption),
                       style, anchor);
}

// The city's map as a picture: the street grid and the ring road in grey on green, the level's
// route in orange.
void add_map_texture(Build& b) {
    auto& textures = b.e.system<engine::TextureLibrary>();
    constexpr int kSize = 256;
    float half = b.map.ground ? b.map.ground->size / 2 : 700;
    auto picture =
        std::make_shared<engine::TextureData>(kSize, kSize, engine::Color{0.42f, 0.62f, 0.36f});
    picture->repeat = false;
    auto pixel = [&](float x, float z) {
        return std::pair{int((x + half) / (2 * half) * kSize),
                         int((half - z) / (2 * half) * kSize)};
    };
    auto line = [&](Vec3 a, Vec3 c, float width, engine::Color colour) {
        float length = (c - a).length();
        int steps = std::max(1, int(length / (2 * half) * kSize * 2));
        int reach = std::max(1, int(width / (2 * half) * kSize / 2));
        for (int i = 0; i <= steps; ++i) {
            Vec3 p = a + (c - a) * (float(i) / float(steps));
            auto [px, py] = pixel(p.x, p.z);
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) picture->set(px + dx, py + dy, colour);
        }
    };
    const engine::Color road{0.55f, 0.55f, 0.58f}, route{1, 0.55f, 0.1f};
    // The streets run out to the ring road.
    float reach = b.map.ring ? b.map.ring->at : half;
    if (b.map.grid)
        for (float at : b.map.grid->lines) {
            line({at, 0, -reach}, {at, 0, reach}, b.map.grid->street_width, road);
            line({-reach, 0, at}, {reach, 0, at}, b.map.grid->street_width, road);
        }
    if (b.map.ring) {
        float r = b.map.ring->at;
        Vec3 corners[] = {{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}};
        for (int i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4], b.map.ring->width, road);
    }
    if (const LevelLayout* l = b.map.level(b.level_no))
        for (std::size_t i = 0; i + 1 < l->route.size(); ++i)
            line(l->route[i], l->route[i + 1], 14, route);
    textures.add("city_map", std::move(picture));

    auto icon = std::make_shared<engine::TextureData>(32, 32, engine::Color{0, 0, 0, 0});
    icon->repeat = false;
    for (int y = 6; y < 26; ++y)
        for (int x = 4; x < 28; ++x)
            icon->set(x, y,
                      (x / 8 + y / 7) % 2 ? engine::Color{0.95f, 0.95f, 0.9f}
                                          : engine::Color{0.4f, 0.75f, 0.45f});
    textures.add("icon_map", std::move(icon));
}

// The map button beside the cash opens the city's map over the whole screen; closing it brings
// back the driving view and the button.
void large_map(Build& b, GameObject& screen, GameObject& canvas) {
    add_map_texture(b);
    GameObject& parts = b.ui.stretched("Map_Parts", screen);
    ui::Button& open =
        plain_button(b, parts, "Map_Button", "", {-480, 480}, {120, 80}, ui::kTopLeft);
    GameObject& icon = b.ui.element("Icon", open.game_object(), {0, 0}, {56, 56});
    icon.add_component<ui::Image>().raycast_target = false;
    auto& atlas = icon.add_component<AtlasUI>();
    atlas.m_SpriteAtlas.sprites = {"icon_map"};
    atlas.m_SpriteName = "icon_map";

    // The whole screen, any aspect.
    GameObject& map = b.ui.panel("Large_Map", canvas, {0.05f, 0.08f, 0.12f, 1});
    b.ui.element("Picture", map, {0, 0}, {960, 960}).add_component<ui::Image>().sprite = "city_map";
    map.set_active(false);
    ui::Button& close =
        plain_button(b, canvas, "Close_Map", "Close map", {760, 480}, {260, 80}, ui::kTopRight);
    close.game_object().set_active(false);

    auto& controller = make(b.e, "Large_Map_Controller", &canvas).add_component<LargeMap>();
    controller.map = &map;
    controller.mainCamera = b.g.Rcc_Cam;
    controller.mapParts = &parts;
    controller.closeMapButton = &close.game_object();
    open.add_persistent_listener(controller, "LargeMap", "ShowMapButton");
    close.add_persistent_listener(controller, "LargeMap", "CloseMapButton");
}

// Two season skies the player picks on the pause panel; the choice comes back on the next
// level, a tenth of a second after the level set its own sky (not the rain level's second sky).
void season_skies(Build& b) {
    GameObject& holder = make(b.e, "Season_Skies");
    auto sky = [&](const char* name, engine::Color tint) -> engine::Material& {
        auto& m = make(b.e, name, &holder).add_component<engine::Material>();
        m.name = name;
        m.color = tint;
        m.main_texture = "sky_clear";
        m.set_float("_Rotation", 0);
        b.e.system<engine::Resources>().add_material(m);
        return m;
    };
    auto& manager = holder.add_component<SkyboxManager>();
    manager.newSkyboxMaterial = &sky("Sky_Winter", {0.82f, 0.9f, 1, 1});
    manager.newSkyboxMaterial1 = &sky("Sky_Summer", {1, 0.9f, 0.72f, 1});
    manager.skyboxManager = &manager;
    GameObject* pause = b.g.Pause_Panel.get();
    if (!pause) return;
    plain_button(b, *pause, "Winter_Sky", "Winter sky", {-420, 80}, {300, 110})
        .add_persistent_listener(manager, "SkyboxManager", "WinterSkyboxChange");
    plain_button(b, *pause, "Summer_Sky", "Summer sky", {420, 80}, {300, 110})
        .add_persistent_listener(manager, "SkyboxManager", "SummerSkyboxChange");
}

// A beacon turning on the toll plaza's roof.
void toll_beacon(Build& b, GameObject& root) {
    if (!b.map.toll_plaza) return;
    const TollPlazaLayout& t = *b.map.toll_plaza;
    GameObject& beacon =
        make(b.e, "Toll_Beacon", &root, t.position + Vec3{0, t.booth_size.y + 1.6f, 0});
    GameObject& lamp = make(b.e, "Lamp", &beacon, {0.6f, 0, 0});
    lamp.transform().set_local_scale({0.8f, 0.5f, 0.4f});
    draw(lamp, "box_base", b.palette.indicator);
    beacon.add_component<Rotatecamera>().rotationSpeed = 120;
}

// The third level (the first the player drives off at once) opens with a tip: a green arch glows
// over the road a little ahead of the bus, and a card beside the gauges says what it is. The card
// goes once the bus has driven through the arch; X, Z or C takes the arch away, its tip with it.
constexpr int kStartHintLevel = 2;
constexpr float kStartHintAt = 24;  // metres along the level's route
constexpr float kArchHeight = 5.5f;
constexpr float kArchBar = 0.6f;

void start_hint(Build& b, GameObject& root) {
    if (b.level_no != kStartHintLevel) return;
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout || layout->route.size() < 2) return;
    Route route(layout->route, b.map);
    RoutePoint p = route.at(kStartHintAt);
    float half = p.width / 2;

    GameObject& arch = make(b.e, "Start_Hint", &root, p.position, facing(p.forward));
    auto& glow = make(b.e, "Arch_Material", &arch).add_component<engine::Material>();
    glow.name = "Start_Arch";
    glow.color = {0.3f, 1, 0.5f, 1};
    glow.enable_keyword("_EMISSION");
    // The two posts, the bar over the road and the line across it.
    const std::array<std::pair<Vec3, Vec3>, 4> kBars = {{
        {{-half, 0, 0}, {kArchBar, kArchHeight, kArchBar}},
        {{half, 0, 0}, {kArchBar, kArchHeight, kArchBar}},
        {{0, kArchHeight - kArchBar, 0}, {p.width + kArchBar, kArchBar, kArchBar}},
        {{0, 0, 0}, {p.width, 0.04f, 0.5f}},
    }};
    for (const auto& [at, size] : kBars) {
        GameObject& bar = make(b.e, "Bar", &arch, at);
        bar.transform().set_local_scale(size);
        draw(bar, "box_base", &glow);
    }
    // The bus's body (tagged "enter") passing through.
    box(arch, {p.width, kArchHeight, 3}, {0, kArchHeight / 2, 0}, true);

    // The tip draws under the level's own canvas, so its panels cover it.
    ui::Canvas& canvas = b.ui.canvas("Hint_Canvas", &arch);
    canvas.screen_match = ui::ScreenMatch::expand;  // as the level's own canvas
    canvas.sort_order = -1;
    GameObject& screen = canvas.game_object();
    GameObject& card = b.ui.element("Hint_Panel", screen, from_anchor({500, -60}, ui::kRight),
                                    {480, 230}, ui::kRight);
    auto& backdrop = card.add_component<ui::Image>();
    backdrop.color = {0.05f, 0.08f, 0.15f, 0.75f};
    backdrop.raycast_target = false;
    b.ui.text("Title", card, {0, 75}, {440, 50}, "Tip", 34).color = {0.4f, 1, 0.6f, 1};
    b.ui.text("Text", card, {0, 10}, {440, 80},
              "Drive through the green arch to set off on your route", 26);
    b.ui.text("Keys", card, {0, -75}, {440, 40}, "X, Z or C: remove the arch", 22);
    arch.add_component<csDestroyEffect>().compltPanel = &card;
}

}  // namespace

void build_world_props(Build& b) {
    // On the driving screen's controls, so they show and hide with them and every panel draws
    // over them.
    GameObject* screen = b.g.Controlls ? b.g.Controlls.get() : b.e.find_path("Canvas");
    GameObject* canvas = b.e.find_path("Canvas");
    if (screen && canvas) {
        driving_gauges(b, *screen);
        // The open map covers everything, panels included.
        large_map(b, *screen, *canvas);
    }
    season_skies(b);
    thunderstorm(b);
    GameObject& props = make(b.e, "World_Props");
    toll_beacon(b, props);
    depot_gate(b, props);
    advert_board(b, props);
    route_markers(b, props);
    start_hint(b, props);
}

}  // namespace game::city
