/*
 * Sets up and runs one off-road level from two process-wide choices, the level number and the bus
 * index in PlaySelection. awake corrects the level number first, because start and fixed_update
 * index arrays with it. start then activates the level and the bus, applies one row of kLevelTable
 * through level_row and paints the buses from the saved flag name. From there fixed_update watches
 * where the bus is, while the timed sequences switch cameras and panels by waiting between steps.
 * Entries reached through at throw when missing, so an incomplete scene stops at the first use.
 */
#include "game/offroad/Gameplay.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/core/ad_facade.h"
#include "game/core/bus_handling.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"

namespace game {

namespace {

using engine::Color;

// In MB, and compared with <=, so a device reporting exactly 2048 is treated as a low-memory one:
// it gets no Traffic and no camera intro.
constexpr int kRamsize = 2048;
constexpr int kLevelCount = 10;

constexpr Color grey(float g) {
    return {g, g, g, 1};
}
// Takes a grey level from 0 to 255: 67 becomes about 0.263 in all three channels, with full alpha.
constexpr Color grey255(int g) {
    return grey(float(g) / 255);
}
constexpr Color white{1, 1, 1, 1};

// One row per LevelNO. An empty optional leaves that setting as the scene (or an earlier level
// in this process) left it.
struct LevelLook {
    // Indexes Gameplay::skybox, which is not in level order: LevelNO 3, 7 and 8 share entry 3, and
    // LevelNO 4 and 5 share entry 4.
    int sky = 0;           // skybox entry
    int panel_first = -1;  // Instruct_pannel entry shown before the lighting, -1 none
    // Turns on rcccam from the row itself; the first level leaves this false because its intro
    // decides when that camera comes on.
    bool rcccam_first = false;
    std::optional<bool> fog = std::nullopt;
    Color ambient = {};
    std::optional<Color> fog_color = std::nullopt;
    Color sun = {};
    std::optional<float> ambient_intensity = std::nullopt;
    std::optional<float> sun_intensity = std::nullopt;
    bool emission = false;
};

// The row position is the level number, so a new level's row goes at its own index, and
// kLevelCount has to grow with it. The first row names no panel because intro_choice or camlevel1
// shows entry 0.
const std::array<LevelLook, kLevelCount> kLevelTable = {{
    {.sky = 0,
     .fog = true,
     .ambient = grey(0.52f),
     .fog_color = grey255(67),
     .sun = {1, 244.0f / 255, 214.0f / 255, 1}},
    {.sky = 1,
     .panel_first = 1,
     .rcccam_first = true,
     .fog = true,
     .ambient = grey(0.42f),
     .fog_color = grey255(29),
     .sun = grey255(99),
     .ambient_intensity = -1,
     .sun_intensity = 0.8f,
     .emission = true},
    {.sky = 2,
     .panel_first = 3,
     .ambient = grey(0.83f),
     .fog_color = grey255(91),
     .sun = {174.0f / 255, 145.0f / 255, 145.0f / 255, 1}},
    {.sky = 3, .panel_first = 4, .fog = false, .ambient = grey(0.81f), .sun = white},
    {.sky = 4, .panel_first = 5, .fog = false, .ambient = {0.69f, 0.55f, 0.35f, 1}, .sun = white},
    {.sky = 4,
     .panel_first = 6,
     .ambient = {0.93f, 0.93f, 0.89f, 1},
     .sun = {130.0f / 255, 118.0f / 255, 88.0f / 255, 1}},
    {.sky = 5, .fog = true, .ambient = grey(0.42f), .fog_color = grey255(43), .sun = grey255(113)},
    {.sky = 3, .panel_first = 8, .fog = false, .ambient = grey(0.81f), .sun = white},
    {.sky = 3, .fog = false, .ambient = grey(0.81f), .sun = white},
    {.sky = 6, .ambient = grey(0.81f), .fog_color = grey255(29), .sun = grey255(171)},
}};

// "flagname" values in the order they are compared, and the livery each puts on the buses.
struct Livery {
    // Compared exactly, case included. The spellings have to stay equal to the saved values, or a
    // saved flag would match no row.
    std::string_view flagname;
    // A pointer to member, so this constant table can name an array without knowing which Gameplay
    // instance will use it.
    Gameplay::Textures Gameplay::*textures;
};
const std::array<Livery, 10> kLiveries = {{
    {"Turkey", &Gameplay::Turkey_texture},
    {"Pak", &Gameplay::pak_texture},
    {"Indonasia", &Gameplay::Indonasia_texture},
    {"India", &Gameplay::India_texture},
    {"Colombia", &Gameplay::Colombia_texture},
    {"Philp", &Gameplay::Philpine_texture},
    {"Maxico", &Gameplay::Mexico_texture},
    {"US", &Gameplay::USA_texture},
    {"Brazil", &Gameplay::Brazil_texture},
    {"None", &Gameplay::Default_texture},
}};

// The banner slots a screen before may have left up.
constexpr std::array<int, 3> kBannerSlots = {0, 1, 2};

// Lower than any valley or river bed of the ground: the bus has fallen through the world.
constexpr float kBelowGround = -60;

}  // namespace

// Read afresh on each call, like level_no below, so a change in PlaySelection takes effect at the
// next lookup.
int Gameplay::bus_index() {
    return PlaySelection::_index;
}
int Gameplay::level_no() {
    return PlaySelection::LevelNO;
}

engine::GameObject& Gameplay::selected_bus() const {
    return *at(bus, bus_index());
}

// Has to finish before start, which reads both deviceRam and the corrected level number.
void Gameplay::awake() {
    Ramsize = kRamsize;
    deviceRam = float(engine().device().ram_mb);
    register_commands();
    // A level number past the last level (the level selection can hand on 10) would leave the
    // scene without a level and a bus: the first level is played instead.
    int n = level_no();
    // Both upper limits matter: levels is the scene's own list, while kLevelCount protects the
    // unchecked lookup in level_row. With ten levels, 9 passes and 10 becomes 0.
    if (n < 0 || n >= int(levels.size()) || n >= kLevelCount) {
        engine::log_warning("LevelNO out of range: " + std::to_string(n) + "; level 1 is played");
        PlaySelection::LevelNO = 0;
    }
}

// The level and the bus are activated before level_row poses the bus and applies the look. Other
// levels and buses are not switched off here, so the scene has to start with them inactive.
void Gameplay::start() {
    engine::Engine& e = engine();
    // The mode shows no advertisements: a banner still up from the menu goes, as the city hides
    // its banners at its start.
    if (AdFacade* ads = ad_facade())
        for (int slot : kBannerSlots) ads->HideBannerAd_Admob(slot);
    if (deviceRam <= float(Ramsize)) Traffic->set_active(false);
    // Gives the level normal speed whatever time scale was in force before the scene was loaded.
    e.time().set_time_scale(1);
    const int n = level_no();
    at(levels, n)->set_active(true);
    selected_bus().set_active(true);
    level_row(n);
    e.time().set_target_frame_rate(0);
    set_master_volume(1);
    livery();
}

// Runs for the first level only. A low-memory device goes straight to the driving camera and
// instruction panel 0, which is also the state camlevel1 ends in. Other devices get the intro,
// with the driving camera and Mobile_drag off until camlevel1 turns them on again.
void Gameplay::intro_choice() {
    if (deviceRam <= float(Ramsize)) {
        engine::log_info("screen");
        cam_L1->set_active(false);
        cam2_L1->set_active(false);
        rcccam->set_active(true);
        at(Instruct_pannel, 0)->set_active(true);
        Level_char->set_active(false);
        return;
    }
    engine::log_info("NON");
    rcccam->set_active(false);
    Level_char->set_active(true);
    Mobile_drag->set_active(false);
    start_sequence(Emission(), "Emission");
    start_sequence(camlevel1(), "camlevel1");
}

// The edge itself counts as ground but the lowest height does not. With a half size of 500, x =
// 500 is on the ground and x = 500.5 is off it; y = -60 is already below it.
bool Gameplay::on_ground(engine::Vec3 p) const {
    return std::abs(p.x) <= ground_half_size && std::abs(p.z) <= ground_half_size &&
           p.y > kBelowGround;
}

// A half size of 0 or less turns the whole check off. Otherwise each physics step compares the bus
// with the ground and, once it is outside, puts it back on the start pose.
void Gameplay::fixed_update() {
    if (ground_half_size <= 0) return;
    engine::GameObject& b = selected_bus();
    const engine::GameObject& start = *at(start_pos, level_no());
    // A start the ground does not reach (a faulty map) leaves nowhere better to go.
    if (on_ground(b.transform().position()) || !on_ground(start.transform().position())) return;
    engine::log_warning("the bus left the ground: back on the road at the level's start");
    bus::place(b, start);
    if (engine::Rigidbody* body = bus::body(b)) {
        // The new pose does not stop the motion: without clearing both velocities the bus would
        // carry its falling speed and spin into the restart. A bus without a body is only moved.
        body->set_velocity({0, 0, 0});
        body->set_angular_velocity({0, 0, 0});
    }
}

// The index n is used on kLevelTable without a check, so it has to come from the range awake
// enforces. Settings the row leaves empty are skipped rather than reset.
void Gameplay::level_row(int n) {
    const LevelLook& row = kLevelTable[std::size_t(n)];
    if (n == 0) intro_choice();
    bus::place(selected_bus(), *at(start_pos, n));
    engine::RenderSettings& rs = engine().system<engine::Renderer>().settings();
    // A missing skybox entry throws here, after the bus has been placed but before the fog and
    // light change.
    rs.skybox = at(skybox, row.sky);
    if (row.rcccam_first) rcccam->set_active(true);
    if (row.panel_first >= 0) at(Instruct_pannel, row.panel_first)->set_active(true);
    // LevelNO 2, 5 and 9 leave this empty, so they keep the fog switch as they find it, even where
    // they set a fog colour.
    if (row.fog) rs.fog = *row.fog;
    rs.ambient_sky_color = row.ambient;
    if (row.fog_color) rs.fog_color = *row.fog_color;
    lit->color = row.sun;
    // A light level below zero would take light away and draw the level black: such a value is
    // left out, and the intensity stays as the scene has it.
    if (row.ambient_intensity && *row.ambient_intensity >= 0)
        rs.ambient_intensity = *row.ambient_intensity;
    if (row.sun_intensity) lit->intensity = *row.sun_intensity;
    // Only LevelNO 1 asks for this in its row. The first level starts the same blinking from
    // intro_choice, and only when the intro plays.
    if (row.emission) start_sequence(Emission(), "Emission");
}

// Takes the first row whose name equals the saved flag. With no match the materials keep the
// textures they have.
void Gameplay::livery() {
    const std::string flag = engine().store().get_string(keys::flagname);
    for (const Livery& l : kLiveries) {
        if (flag != l.flagname) continue;
        const Textures& textures = this->*l.textures;
        // All four bus materials are painted, not just the selected bus's, so both the livery and
        // Bus need at least four entries. A short list throws partway, after the earlier materials
        // have changed.
        for (int k = 0; k < 4; ++k) {
            if (std::size_t(k) >= textures.size())
                throw engine::MissingReference("missing reference: no livery texture " +
                                               std::to_string(k));
            at(Bus, k)->main_texture = textures[std::size_t(k)];
        }
        return;
    }
}

void Gameplay::set_master_volume(float volume) {
    engine().system<engine::AudioMixer>().set_master_volume(volume);
}

// ---------------------------------------------------------------- timed sequences

engine::Sequence Gameplay::camlevel1() {
    // The bus waits while the intro shows the level; the driving camera lets it go.
    bus::set_drag(selected_bus(), bus::kHoldDrag);
    // The intro lasts 24 seconds: the black panel comes up at 7, the second camera takes over at 9
    // as the panel goes, and the driving camera follows at 24.
    co_await engine::wait_seconds(7);
    blackpannel->set_active(true);

    co_await engine::wait_seconds(2);
    blackpannel->set_active(false);
    cam_L1->set_active(false);
    cam2_L1->set_active(true);

    co_await engine::wait_seconds(15);
    cam2_L1->set_active(false);
    rcccam->set_active(true);
    // Replaces the hold drag set at the start of the intro; without it the bus would stay held
    // back once the player has the controls.
    bus::set_drag(selected_bus(), bus::kOffroadDriveDrag);
    Mobile_drag->set_active(true);
    at(Instruct_pannel, 0)->set_active(true);
    Level_char->set_active(false);
}

// Blinks both light strips together, 0.3 seconds off and 0.3 on. The loop has no exit, so it does
// not end by itself, and both materials have to be set for as long as it runs.
engine::Sequence Gameplay::Emission() {
    for (;;) {
        co_await engine::wait_seconds(0.3);
        light_strip->disable_keyword("_EMISSION");
        light_strip1->disable_keyword("_EMISSION");
        co_await engine::wait_seconds(0.3);
        light_strip->enable_keyword("_EMISSION");
        light_strip1->enable_keyword("_EMISSION");
    }
}

engine::Sequence Gameplay::Main() {
    Loadingp->set_active(true);
    co_await engine::wait_seconds(1.5);
    Loadingp->set_active(false);
    Loadingp2->set_active(true);
    co_await engine::wait_seconds(3);
    engine().load_scene(scenes::Garage);
}

// Two shots, each closed by two seconds of black panel: the first runs to 13, the second from 15
// to 25, and the driving camera and instruction panel 1 arrive at 27. Both camL2 and sceneL2 need
// two entries.
engine::Sequence Gameplay::startL2() {
    at(camL2, 0)->set_active(true);
    at(sceneL2, 0)->set_active(true);
    co_await engine::wait_seconds(13);
    blackpannel->set_active(true);

    co_await engine::wait_seconds(2);
    blackpannel->set_active(false);
    at(camL2, 0)->set_active(false);
    at(camL2, 1)->set_active(true);
    at(sceneL2, 1)->set_active(true);
    at(sceneL2, 0)->set_active(false);
    co_await engine::wait_seconds(10);
    blackpannel->set_active(true);

    co_await engine::wait_seconds(2);
    blackpannel->set_active(false);
    at(sceneL2, 1)->set_active(false);
    rcccam->set_active(true);
    at(camL2, 1)->set_active(false);
    at(Instruct_pannel, 1)->set_active(true);
}

// The scene it loads is the level selection, 0.3 seconds after the sequence starts.
engine::Sequence Gameplay::gomainmuenu() {
    co_await engine::wait_seconds(0.3);
    engine().load_scene(scenes::LevelSellection);
}

// Makes fields, commands and sequences reachable by name. The strings are what lookups match, so
// renaming a member in C++ must leave its string alone unless the users of that name change too.
REGISTER_CLASS(Gameplay, "Gameplay") {
    using G = Gameplay;
    b.field("bus", &G::bus)
        .field("Headlights", &G::Headlights)
        .field("viper", &G::viper)
        .field("Ind_Light", &G::Ind_Light)
        .field("Path", &G::Path)
        .field("Path1", &G::Path1)
        .field("Path2", &G::Path2)
        .field("Bus", &G::Bus)
        .field("levels", &G::levels)
        .field("start_pos", &G::start_pos)
        .field("skybox", &G::skybox)
        .field("Instruct_pannel", &G::Instruct_pannel)
        .field("camL2", &G::camL2)
        .field("sceneL2", &G::sceneL2)
        .field("pak_texture", &G::pak_texture)
        .field("India_texture", &G::India_texture)
        .field("Brazil_texture", &G::Brazil_texture)
        .field("Colombia_texture", &G::Colombia_texture)
        .field("Indonasia_texture", &G::Indonasia_texture)
        .field("Mexico_texture", &G::Mexico_texture)
        .field("Philpine_texture", &G::Philpine_texture)
        .field("Turkey_texture", &G::Turkey_texture)
        .field("USA_texture", &G::USA_texture)
        .field("Default_texture", &G::Default_texture)
        .field("rcccam", &G::rcccam)
        .field("Mobile_drag", &G::Mobile_drag)
        .field("Level_char", &G::Level_char)
        .field("cam_L1", &G::cam_L1)
        .field("cam2_L1", &G::cam2_L1)
        .field("blackpannel", &G::blackpannel)
        .field("Pausep", &G::Pausep)
        .field("Loadingp", &G::Loadingp)
        .field("Loadingp2", &G::Loadingp2)
        .field("toll_pannel", &G::toll_pannel)
        .field("Traffic", &G::Traffic)
        .field("light_strip", &G::light_strip)
        .field("light_strip1", &G::light_strip1)
        .field("lit", &G::lit)
        .field("bus_door", &G::bus_door)
        .field("Hazard_Sound", &G::Hazard_Sound)
        .field("Drive_Safe", &G::Drive_Safe)
        .field("checkpoint_sound", &G::checkpoint_sound)
        .field("Wiper_sound", &G::Wiper_sound)
        .field("seatbelt_alert", &G::seatbelt_alert)
        .field("Butten_Sound", &G::Butten_Sound)
        .field("horn_sound", &G::horn_sound)
        .field("horn_sound1", &G::horn_sound1)
        .field("Ramsize", &G::Ramsize)
        .field("deviceRam", &G::deviceRam)
        .field("complete_ad1_url", &G::complete_ad1_url)
        .field("complete_ad2_url", &G::complete_ad2_url);
    // One loop can register all the buttons because each method takes no arguments and returns
    // void, which gives every pair the same type. A command with a parameter needs its own call.
    for (auto [name, method] : {std::pair{"pause", &G::pause},
                                std::pair{"resume", &G::resume},
                                std::pair{"home", &G::home},
                                std::pair{"Restart", &G::Restart},
                                std::pair{"Nextlevel", &G::Nextlevel},
                                std::pair{"Touch", &G::Touch},
                                std::pair{"Steering", &G::Steering},
                                std::pair{"enginestart", &G::enginestart},
                                std::pair{"seatbelt", &G::seatbelt},
                                std::pair{"ButtenSound", &G::ButtenSound},
                                std::pair{"horn", &G::horn},
                                std::pair{"horn1", &G::horn1},
                                std::pair{"HeadlightON", &G::HeadlightON},
                                std::pair{"HeadlightOFF", &G::HeadlightOFF},
                                std::pair{"VipersON", &G::VipersON},
                                std::pair{"VipersOFF", &G::VipersOFF},
                                std::pair{"OK", &G::OK},
                                std::pair{"X1", &G::X1},
                                std::pair{"X2", &G::X2},
                                std::pair{"completeAD1", &G::completeAD1},
                                std::pair{"completeAD2", &G::completeAD2}})
        b.command(name, method);
    // These names match the ones start_sequence is given in this class, such as "Emission" and
    // "camlevel1".
    b.sequence("Emission", &G::Emission)
        .sequence("camlevel1", &G::camlevel1)
        .sequence("Main", &G::Main)
        .sequence("startL2", &G::startL2)
        .sequence("gomainmuenu", &G::gomainmuenu);
}

}  // namespace game
