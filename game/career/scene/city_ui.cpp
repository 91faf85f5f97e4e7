// The city level's canvas, "Canvas" (1920 × 1080 reference units, origin at the centre for the
// positions below): the driving screen and every panel, each button bound to its controller
// command through a persistent listener. Later children draw over earlier ones, so the panels
// come after the driving screen and the loading panel last. At the start only the driving screen
// shows; the first level adds its instructions and keeps its driving aids and race hint back
// until its intro ends.
#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/switch_panel.h"
#include "engine/ui/text.h"
#include "game/career/Mode1Player.h"
#include "game/career/scene/city_build.h"
#include "game/common/camera_choice.h"
#include "game/common/drive_icons.h"
#include "game/common/drive_screen.h"
#include "game/common/held_hint.h"
#include "game/common/ui_theme.h"
#include "game/core/bus_handling.h"
#include "game/rewards/RandomImageActivator1.h"
#include "game/rewards/scene/ticket_panel.h"
#include "game/world/MusicPlayer.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game::city {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

// A thumb's height (ui_theme.h), and wide enough for two words of caption.
constexpr Vec2 kButton{170, kSmallestTap};
constexpr const char* kController = "Mode1Gameplay";

struct ButtonEntry {
    const char* name;
    const char* command;
    Vec2 at;
};

constexpr Vec2 kReference{1920, 1080};
using namespace ui::anchors;

// What a button says to the player; a button not listed shows its name.
constexpr std::array<std::pair<std::string_view, const char*>, 39> kCaptions = {{
    {"Horn", "Horn"},
    {"Engine_ON", "Start engine"},
    {"Engine_OFF", "Stop engine"},
    {"Engine_Button1", "Start engine"},
    {"HeadlightON", "Lights on"},
    {"HeadlightOFF", "Lights off"},
    {"IndicatorOn", "Hazards on"},
    {"IndicatorOff", "Hazards off"},
    {"LeftIndicatorON", "Left signal on"},
    {"LeftIndicatorOFF", "Left signal off"},
    {"RightIndicatorON", "Right signal on"},
    {"RightIndicatorOFF", "Right signal off"},
    {"VipersON", "Wipers on"},
    {"VipersOFF", "Wipers off"},
    {"Fan_ON", "Fan on"},
    {"Fan_OFF", "Fan off"},
    {"X1", "Normal speed"},
    {"X2", "Fast speed"},
    {"Music_ON", "Music on"},
    {"Music_OFF", "Music off"},
    {"Sound_ON", "Sound on"},
    {"Sound_OFF", "Sound off"},
    {"Touch", "Use arrows"},
    {"Steering", "Use wheel"},
    {"prevButton", "Prev track"},
    {"playButton", "Play radio"},
    {"pauseButton", "Stop radio"},
    {"nextButton", "Next track"},
    {"Down", "Got it"},
    {"Pause_Home", "Home"},
    {"AeroplanAD", "More games"},
    {"Next_Level", "Next level"},
    {"Skip_Cutscene_Btn", "Skip"},
    {"Fast_Btn", "Skip"},
    {"Fast", "Faster"},
    {"Touch_control", "Touch pedals"},
    {"Steering_control", "Steering wheel"},
    {"NextFrom_Control", "Next"},
    {"Replay", "Replay"},
}};

const char* caption(const char* name) {
    for (const auto& [button, shown] : kCaptions)
        if (button == name) return shown;
    return name;
}

ui::Button& button(Build& b, GameObject& parent, const ButtonEntry& entry, Vec2 size = kButton,
                   Vec2 anchor = kCentre) {
    ui::Button& button = b.ui.button(entry.name, parent, from_anchor(entry.at, anchor), size,
                                     caption(entry.name), ui_theme().city_button, anchor);
    if (entry.command) button.add_persistent_listener(b.g, kController, entry.command);
    return button;
}

// A button that also hides `hidden` (itself when none) once its command has run.
ui::Button& closing_button(Build& b, GameObject& parent, const ButtonEntry& entry,
                           GameObject* hidden = nullptr, Vec2 anchor = kCentre) {
    ui::Button& pressed = button(b, parent, entry, kButton, anchor);
    engine::Ref<GameObject> target = hidden ? hidden : &pressed.game_object();
    pressed.add_listener([target] {
        if (target) target->set_active(false);
    });
    return pressed;
}

// A pedal's commands: held down, it does `down`; let go, `up`.
void pad(Build& b, ui::EventTrigger& trigger, const char* down, const char* up) {
    trigger.entry(ui::TriggerEvent::pointer_down).add_persistent_listener(b.g, kController, down);
    trigger.entry(ui::TriggerEvent::pointer_up).add_persistent_listener(b.g, kController, up);
}

void top_bar(Build& b, GameObject& canvas) {
    // The cash on a backing like the timer's, to read on a bright sky.
    // Right of the column of aids at hand, the map button beside it (city_map_panel.cpp).
    GameObject& cash = b.ui.image("Cash", canvas, from_anchor({-695, 490}, kTopLeft), {240, 80}, "",
                                  {0.05f, 0.08f, 0.15f, 0.6f}, kTopLeft)
                           .game_object();
    b.g.Total_Cash_Main = &b.ui.text("Total_Cash_Main", cash, {0, 0}, {240, 80}, "0", 44);
    button(b, canvas, {"Pause", "Pause", {860, 470}}, kButton, kTopRight);
}

// A driving aid's icon button, bound to its command when it has one.
ui::Button& aid(Build& b, GameObject& parent, const char* name, const char* command,
                const char* icon, bool lit, Vec2 at) {
    ui::Button& pressed =
        drive::icon_button(b.ui, parent, {name, icon, caption(name), lit}, at, kTopLeft);
    if (command) pressed.add_persistent_listener(b.g, kController, command);
    return pressed;
}

// The driving aids: the horn, the engine and the lamps at hand down the left edge, the rest in
// the drawer beside them. A switch is one place on the screen: the button that turns it on shows
// while it is off, its lit counterpart while it is on.
void driving_aids(Build& b, GameObject& canvas) {
    engine::Ref<Mode1Gameplay> g = &b.g;
    using Objects = std::vector<engine::Ref<GameObject>>;
    auto shown = [g](Objects Mode1Gameplay::*field) -> std::function<bool()> {
        return [g, field] {
            return g && parts::shown_on_bus((*g).*field, Mode1Gameplay::bus_index());
        };
    };
    auto animating = [g](Objects Mode1Gameplay::*field) -> std::function<bool()> {
        return [g, field] {
            return g && parts::animating_on_bus((*g).*field, Mode1Gameplay::bus_index());
        };
    };
    struct Switch {
        const char* turn_on;
        const char* turn_off;
        const char* icon;
        const char* off_icon = nullptr;  // the lit face's, when it differs
        std::function<bool()> is_on = nullptr;
    };
    auto add = [&b](ui::SwitchPanel& panel, GameObject& parent, const Switch& s, Vec2 at) {
        ui::Button& on = aid(b, parent, s.turn_on, s.turn_on, s.icon, false, at);
        ui::Button& off =
            aid(b, parent, s.turn_off, s.turn_off, s.off_icon ? s.off_icon : s.icon, true, at);
        if (s.is_on)
            panel.add(on, off, s.is_on);
        else
            panel.add(on, off);
    };

    GameObject& aids = b.ui.stretched("Control_panel", canvas);
    auto& at_hand = aids.add_component<ui::SwitchPanel>();
    aid(b, aids, "Horn", "Horn", icons::kHorn, false, drive::at_hand(drive::AtHand::horn));
    add(at_hand, aids,
        {"Engine_ON", "Engine_OFF", icons::kEngine, nullptr,
         [] {
             kit::VehicleController* v = bus::active_vehicle();
             return v && v->engine_running();
         }},
        drive::at_hand(drive::AtHand::engine));
    add(at_hand, aids,
        {"HeadlightON", "HeadlightOFF", icons::kLights, nullptr, shown(&Mode1Gameplay::Headlights)},
        drive::at_hand(drive::AtHand::lamps));
    camera_button(b.ui, aids);

    const std::array<Switch, 9> kDrawer = {{
        {"IndicatorOn", "IndicatorOff", icons::kHazards, nullptr, shown(&Mode1Gameplay::Indicator)},
        {"LeftIndicatorON", "LeftIndicatorOFF", icons::kSignalLeft, nullptr,
         shown(&Mode1Gameplay::LeftIndicator)},
        {"RightIndicatorON", "RightIndicatorOFF", icons::kSignalRight, nullptr,
         shown(&Mode1Gameplay::RightIndicator)},
        {"VipersON", "VipersOFF", icons::kWipers, nullptr, animating(&Mode1Gameplay::viper)},
        {"Fan_ON", "Fan_OFF", icons::kFan, nullptr, animating(&Mode1Gameplay::Fan)},
        // The speed presets leave no mark of their own on the bus: the panel keeps which was
        // chosen last.
        {"X2", "X1", icons::kFast},
        {"Music_ON", "Music_OFF", icons::kMusic, nullptr,
         [g] { return g && g->Music && g->Music->volume > 0; }},
        {"Sound_ON", "Sound_OFF", icons::kSound, nullptr,
         [g] { return g && g->Sound && g->Sound->volume > 0; }},
        {"Steering", "Touch", icons::kWheel, icons::kArrows,
         [] {
             return kit::VehicleKit::instance().control_type() == kit::ControlType::steering_wheel;
         }},
    }};
    // The radio's keys after the switches, play and stop one place as a switch is, on from the
    // start as the music player is; it binds them when it starts, so the panel keeps which
    // was pressed last.
    struct RadioKey {
        const char* name;
        const char* icon;
        engine::Ref<ui::Button> MusicPlayer::*field;
        bool lit = false;
    };
    const std::array<std::array<RadioKey, 2>, 3> kRadio = {{
        {{{"prevButton", icons::kPrevious, &MusicPlayer::prevButton}}},
        {{{"playButton", icons::kPlay, &MusicPlayer::playButton},
          {"pauseButton", icons::kStop, &MusicPlayer::pauseButton, true}}},
        {{{"nextButton", icons::kNext, &MusicPlayer::nextButton}}},
    }};
    const int rows = int(kDrawer.size() + kRadio.size() + 2) / 3;
    // The drawer goes with the pedals while the bus is held: at a stop, at the drop-off.
    drive::Drawer drawer = drive::aids_drawer(
        b.ui, aids, rows, [g] { return g && (*g).Controlls && (*g).Controlls->active_self(); });
    int slot = 0;
    for (const Switch& s : kDrawer)
        add(drawer.switches, drawer.body, s, drive::drawer_slot(slot++));
    for (const auto& place : kRadio) {
        const Vec2 at = drive::drawer_slot(slot++);
        ui::Button* faces[2] = {};
        for (std::size_t i = 0; i < place.size() && place[i].name; ++i) {
            const RadioKey& key = place[i];
            faces[i] = &aid(b, drawer.body, key.name, nullptr, key.icon, key.lit, at);
            if (b.music_player) b.music_player->*key.field = faces[i];
        }
        if (faces[1]) drawer.switches.add(*faces[0], *faces[1], true);
    }
    aids.set_active(b.level_no != 0);
    b.g.Control_panel = &aids;
}

// The on-screen controls (drive_screen.h): steering pads or the steering wheel (as the vehicle
// kit's control type says), the brake and the gear switch (all hidden while the bus is held)
// and the race pedal. The pedals also run their commands, which swap their pictures.
void pedals(Build& b, GameObject& canvas) {
    GameObject& controls = b.ui.stretched("Controlls", canvas);
    drive::steering_controls(b.ui, controls, b.touch);
    b.g.Brake_Sprite = drive::pedal_sprites(drive::Pedal::brake);
    ui::EventTrigger& brake = drive::pedal_control(b.ui, controls, drive::Pedal::brake, b.touch);
    pad(b, brake, "Brake_Down", "Brake_Up");
    b.g.Brake = brake.game_object().get_component<ui::Image>();
    drive::gear_control(b.ui, controls);
    b.g.Controlls = &controls;

    GameObject& race_button = b.ui.stretched("Race_Btn", canvas);
    b.g.Race_Sprite = drive::pedal_sprites(drive::Pedal::race);
    ui::EventTrigger& race = drive::pedal_control(b.ui, race_button, drive::Pedal::race, b.touch);
    pad(b, race, "Race_Down", "Race_Up");
    b.g.Race = race.game_object().get_component<ui::Image>();
    b.g.Race_Btn = &race_button;
}

// The buttons of the openings and the boarding, and the race hint.
void level_buttons(Build& b, GameObject& canvas) {
    // Narrow enough to leave the open aids drawer clear.
    GameObject& hint = b.ui.panel("Race_Panel", canvas, {0, 250}, {600, 240}, {0, 0, 0, 0.6f});
    // Two lines: what to press first, then what next.
    b.g.Race_Hint =
        &b.ui.text("Hint", hint, {0, 52}, {570, 110}, "Hold the race pedal to drive", 36);
    button(b, hint, {"Down", "Down", {0, -58}});
    hint.set_active(b.level_no != 0);
    b.g.Race_Panel = &hint;
    // Out of the way while a boarding holds the bus, back after it if the bus is still to set off.
    auto& aside = canvas.add_component<HeldHint>();
    aside.panel = &hint;
    aside.in_hand = bus_in_hand(b);

    // The boarding's skip button, with fast-forward below it: left of the brake, under the right
    // thumb, and clear of the minimap.
    constexpr Vec2 kSkipAt{435, -315};
    ui::Button& skip =
        button(b, canvas, {"Fast_Btn", "Skip_Button", kSkipAt}, kButton, kBottomRight);
    button(b, skip.game_object(), {"Fast", "Fast", {0, -120}});
    skip.game_object().set_active(false);
    b.g.Fast_Btn = &skip.game_object();

    // Pressed, the opening's skip and the engine button go away.
    GameObject& cutscene =
        closing_button(b, canvas, {"Skip_Cutscene_Btn", "Stop_Cutscene", kSkipAt}, nullptr,
                       kBottomRight)
            .game_object();
    cutscene.set_active(false);
    b.g.Skip_Cutscene_Btn = &cutscene;
    GameObject& engine_button =
        closing_button(b, canvas, {"Engine_Button1", "Engine_ON", {0, -300}}).game_object();
    engine_button.set_active(false);
    b.g.Engine_Button1 = &engine_button;
    // Like the race hint, out of the way while a boarding holds the bus.
    auto& engine_aside = canvas.add_component<HeldHint>();
    engine_aside.panel = &engine_button;
    engine_aside.in_hand = bus_in_hand(b);
}

// The first level's instructions, shown from its start; its intro hides them.
void instructions(Build& b, GameObject& canvas) {
    GameObject& group = b.ui.stretched("instruction_panels", canvas);
    const std::array<std::pair<Vec2, const char*>, 2> kPanels = {{
        {{0, 160}, "Passengers wait at the stop: drive there and park by the sign"},
        {{0, 20}, "Pass the checkpoints on the way: each one pays 50"},
    }};
    // Narrow enough to leave the gauges at the top right clear on a phone.
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        GameObject& o =
            b.ui.element(indexed("Lvl1Panel", int(i)), group, kPanels[i].first, {720, 120});
        auto& backdrop = o.add_component<ui::Image>();
        backdrop.color = {0, 0, 0, 0.5f};
        backdrop.raycast_target = false;
        b.ui.text("Text", o, {0, 0}, {680, 100}, kPanels[i].second, 32);
        b.g.Lvl1Panel.push_back(&o);
    }
    group.set_active(b.level_no == 0);
    b.g.instruction_panels = &group;
}

void completion_panel(Build& b, GameObject& canvas) {
    GameObject& p = b.ui.panel("Comp_Panel", canvas, {0.05f, 0.1f, 0.2f, 0.92f});
    b.ui.text("Title", p, {0, 300}, {900, 100}, "Level complete", 64);
    // Each figure with what it is beside it: the level's pay in its parts, then the cash the
    // player now has.
    b.ui.text("Checkpoint_Cash_Caption", p, {-200, 210}, {400, 70}, "Checkpoints", 44);
    b.g.Checkpoint_Cash = &b.ui.text("Checkpoint_Cash", p, {200, 210}, {400, 70}, "0", 52);
    b.ui.text("Level_Cash_Caption", p, {-200, 140}, {400, 70}, "This level", 44);
    b.g.Level_Cash = &b.ui.text("Level_Cash", p, {200, 140}, {400, 70}, "0", 52);
    b.ui.text("Level_Time_Caption", p, {-200, 70}, {400, 70}, "Time", 44);
    b.g.Level_Time = &b.ui.text("Level_Time", p, {200, 70}, {400, 70}, "0:00", 52);
    b.ui.text("Total_Cash_Caption", p, {-200, -15}, {400, 90}, "Your cash", 48);
    b.g.Total_Cash = &b.ui.text("Total_Cash", p, {200, -15}, {400, 90}, "0", 56);
    button(b, p, {"Next_Level", "Next_Level", {-220, -200}}, {260, 110});
    button(b, p, {"Home", "Home", {220, -200}}, {260, 110});
    button(b, p, {"Replay", nullptr, {0, -340}}, {260, 110});
    p.set_active(false);
    b.g.Comp_Panel = &p;
}

void pause_panel(Build& b, GameObject& canvas) {
    GameObject& p = b.ui.panel("Pause_Panel", canvas, {0, 0, 0, 0.8f});
    b.ui.text("Title", p, {0, 330}, {800, 110}, "Paused", 72);
    const std::array<ButtonEntry, 4> kButtons = {{{"Resume", "Resume", {0, 190}},
                                                  {"Restart", "Restart", {0, 60}},
                                                  {"Pause_Home", "Pause_Home", {0, -70}},
                                                  {"AeroplanAD", "AeroplanAD", {0, -200}}}};
    for (const ButtonEntry& entry : kButtons) button(b, p, entry, {300, 110});
    b.g.cross_promotion_url = b.map.cross_promotion_url;
    p.set_active(false);
    b.g.Pause_Panel = &p;
}

// The black cut, the toll booth's notice and the control-choice panel.
void other_panels(Build& b, GameObject& canvas) {
    GameObject& black = b.ui.panel("Black_Panel", canvas, {0, 0, 0, 1});
    black.set_active(false);
    b.g.Black_Panel = &black;

    // Below the race hint, which may still show as the bus reaches the plaza.
    GameObject& toll =
        b.ui.panel("Toll_Panel", canvas, {0, -60}, {600, 360}, {0.1f, 0.1f, 0.1f, 0.9f});
    b.ui.text("Notice", toll, {0, 90}, {560, 120}, "Toll plaza: the fare is paid", 40);
    closing_button(b, toll, {"OK", "TollOK", {0, -120}}, &toll);
    toll.set_active(false);
    b.g.Toll_Panel = &toll;

    GameObject& choice = b.ui.panel("Control_Panel", canvas, {0.1f, 0.1f, 0.15f, 0.92f});
    const std::array<ButtonEntry, 3> kChoices = {
        {{"Touch_control", "Touch_control", {-260, 60}},
         {"Steering_control", "Steering_control", {260, 60}},
         {"NextFrom_Control", "NextFrom_Control", {0, -200}}}};
    for (const ButtonEntry& entry : kChoices) button(b, choice, entry, {300, 110});
    choice.set_active(false);
    b.g.Control_Panel = &choice;
}

// The ticket sale before the level is played again: the completion panel's Replay shows it, and
// when its clock runs out the controller replays the level behind the loading panel.
void ticket_sale(Build& b, GameObject& canvas) {
    GameObject& tickets_panel = b.ui.panel("Ticket_Panel", canvas, {0, 0, 0, 1});
    RandomImageActivator1& display =
        add_ticket_sale<RandomImageActivator1>(b.e, tickets_panel, b.g.Control_Panel.get());
    display.game = &b.g;
    tickets_panel.set_active(false);
    engine::Ref<GameObject> tickets = &tickets_panel;
    GameObject& replay = canvas.transform().find("Comp_Panel/Replay")->game_object();
    replay.get_component<ui::Button>()->add_listener([tickets] {
        if (tickets) tickets->set_active(true);
    });
}

// The loading panel covers everything while the next scene is on its way.
void loading_panel(Build& b, GameObject& canvas) {
    GameObject& loading = b.ui.panel("Ad_Panel", canvas, {0, 0, 0, 1});
    b.ui.text("Loading", loading, {0, 0}, {800, 100}, "Loading...", 56);
    loading.set_active(false);
    b.g.Ad_Panel = &loading;
}

}  // namespace

std::function<bool()> bus_in_hand(Build& b) {
    engine::Ref<Mode1Gameplay> g = &b.g;
    return [g] {
        if (!g || !(*g).Controlls || !(*g).Controlls->active_self()) return false;
        const Mode1Player* bus = Mode1Player::instance.get().get();
        return !bus || !bus->sequence_running(bus->activeCoroutine);
    };
}

Vec2 from_anchor(Vec2 at, Vec2 anchor) {
    return at - ui::scale(anchor - kCentre, kReference);
}

void build_ui(Build& b) {
    ui::Canvas& screen = b.ui.canvas("Canvas");
    // The whole 1920 × 1080 reference area stays on screen at any aspect (a phone's 19.5:9
    // included), so no button at the reference's edge is cut off.
    screen.screen_match = ui::ScreenMatch::expand;
    screen.min_unit_mm = kThumbUnitMm;
    GameObject& canvas = screen.game_object();
    top_bar(b, canvas);
    driving_aids(b, canvas);
    pedals(b, canvas);
    level_buttons(b, canvas);
    instructions(b, canvas);
    other_panels(b, canvas);
    completion_panel(b, canvas);
    pause_panel(b, canvas);
    ticket_sale(b, canvas);
    loading_panel(b, canvas);
}

}  // namespace game::city
