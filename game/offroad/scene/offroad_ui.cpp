// The off-road canvas, "Canvas" (1920 × 1080 reference units, origin at the centre): the pause
// button, the driving controls controlp with the pedals and steering pads Mobile_drag, the
// eleven instruction panels, the toll panel, the completion, pause, black and loading panels.
// Each button is bound to its controller command; the panel buttons also click. Later children
// draw over earlier ones, so the panels come after the driving screen and the loading panels
// last.
#include <array>
#include <functional>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/switch_panel.h"
#include "engine/ui/text.h"
#include "game/common/camera_choice.h"
#include "game/common/drive_icons.h"
#include "game/common/drive_screen.h"
#include "game/common/speed_gauge.h"
#include "game/common/ui_theme.h"
#include "game/offroad/scene/offroad_build.h"
#include "game/world/SpeedFillUI.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game::offroad {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

constexpr const char* kController = "Gameplay";
// A thumb's height (ui_theme.h).
constexpr Vec2 kButton{150, kSmallestTap};
// The instruction and toll boxes' backdrop.
constexpr engine::Color kDialog{0.05f, 0.08f, 0.12f, 0.9f};

struct ButtonEntry {
    const char* name;
    const char* command;
    Vec2 at;
    const char* label = nullptr;  // shown; the name when none
};

// `entry.at` from `anchor`'s point of the parent.
ui::Button& button(Build& b, GameObject& parent, const ButtonEntry& entry, Vec2 size = kButton,
                   bool click = false, Vec2 anchor = ui::kCentre) {
    ui::Button& pressed =
        b.ui.button(entry.name, parent, entry.at, size, entry.label ? entry.label : entry.name,
                    ui_theme().offroad_button, anchor);
    if (entry.command) pressed.add_persistent_listener(b.g, kController, entry.command);
    if (click) pressed.add_persistent_listener(b.g, kController, "ButtenSound");
    return pressed;
}

// A button that hides `hidden` once its command has run.
void closing(ui::Button& pressed, GameObject& hidden) {
    engine::Ref<GameObject> target = &hidden;
    pressed.add_listener([target] {
        if (target) target->set_active(false);
    });
}

void driving_screen(Build& b, GameObject& canvas) {
    // From the top-right corner, the speed gauge below it.
    button(b, canvas, {"pause", "pause", {-90, -70}, "Pause"}, kButton, true, ui::kTopRight);
    GameObject& controls = b.ui.stretched("controlp", canvas);
    engine::Ref<Gameplay> g = &b.g;
    struct Aid {
        const char* name;  // and its command
        const char* icon;
        const char* caption;
    };
    struct Switch {
        Aid turn_on, turn_off;
        std::function<bool()> is_on;  // none: the panel keeps which was pressed last
    };
    auto aid = [&b](GameObject& parent, const Aid& a, bool lit, Vec2 at) -> ui::Button& {
        ui::Button& pressed =
            drive::icon_button(b.ui, parent, {a.name, a.icon, a.caption, lit}, at, ui::kTopLeft);
        pressed.add_persistent_listener(b.g, kController, a.name);
        return pressed;
    };
    auto add = [&aid](ui::SwitchPanel& panel, GameObject& parent, const Switch& s, Vec2 at) {
        ui::Button& on = aid(parent, s.turn_on, false, at);
        ui::Button& off = aid(parent, s.turn_off, true, at);
        if (s.is_on)
            panel.add(on, off, s.is_on);
        else
            panel.add(on, off);
    };

    // At hand down the left edge: the horn, the engine and the lamps; the rest in the drawer.
    auto& at_hand = controls.add_component<ui::SwitchPanel>();
    aid(controls, {"horn", icons::kHorn, "Horn"}, false, drive::at_hand(drive::AtHand::horn));
    aid(controls, {"enginestart", icons::kEngine, "Engine"}, false,
        drive::at_hand(drive::AtHand::engine));
    add(at_hand, controls,
        {{"HeadlightON", icons::kLights, "Lights on"},
         {"HeadlightOFF", icons::kLights, "Lights off"},
         [g] { return g && parts::shown_on_bus(g->Headlights, Gameplay::bus_index()); }},
        drive::at_hand(drive::AtHand::lamps));
    camera_button(b.ui, controls);

    drive::Drawer drawer = drive::aids_drawer(b.ui, controls, 2);
    int slot = 0;
    aid(drawer.body, {"horn1", icons::kHorn, "Horn 2"}, false, drive::drawer_slot(slot++));
    aid(drawer.body, {"seatbelt", icons::kSeatBelt, "Seat belt"}, false,
        drive::drawer_slot(slot++));
    const std::array<Switch, 3> kSwitches = {{
        {{"VipersON", icons::kWipers, "Wipers on"},
         {"VipersOFF", icons::kWipers, "Wipers off"},
         [g] { return g && parts::animating_on_bus(g->viper, Gameplay::bus_index()); }},
        {{"X2", icons::kFast, "Fast speed"}, {"X1", icons::kFast, "Normal speed"}, nullptr},
        {{"Steering", icons::kWheel, "Use wheel"},
         {"Touch", icons::kArrows, "Use arrows"},
         [] {
             return kit::VehicleKit::instance().control_type() == kit::ControlType::steering_wheel;
         }},
    }};
    for (const Switch& s : kSwitches)
        add(drawer.switches, drawer.body, s, drive::drawer_slot(slot++));

    // The pedals and steering as the city's (drive_screen.h).
    GameObject& drag = b.ui.stretched("Mobile_drag", controls);
    drive::steering_controls(b.ui, drag, b.touch);
    drive::pedal_control(b.ui, drag, drive::Pedal::brake, b.touch);
    drive::pedal_control(b.ui, drag, drive::Pedal::race, b.touch);
    drive::gear_control(b.ui, drag).add_persistent_listener(b.g, kController, "ButtenSound");
    b.g.Mobile_drag = &drag;
    b.player().controlp = &controls;

    // The speed, as the city's screen shows it: below the pause button, on the controls, so it
    // shows and hides with them.
    SpeedFillUI& gauge = add_speed_gauge(b.ui, controls, {-115, -235}, ui::kTopRight);
    if (std::size_t(b.bus_index) < b.players.size() && b.players[std::size_t(b.bus_index)])
        gauge.carController = b.players[std::size_t(b.bus_index)]
                                  ->game_object()
                                  .get_component<kit::VehicleController>();
}

void instructions(Build& b, GameObject& canvas) {
    static constexpr std::array<const char*, 11> kTexts = {{
        "Drive to the bus stop: follow the yellow arrows",
        "Two stops today: pick up at both, then drive on to the drop-off",
        "Everyone is aboard: follow the arrows to the drop-off",
        "Pick up at the stop; a toll plaza waits further on",
        "Pick up at the stop, mind the bridges, then pay at the toll plaza",
        "Pick up the passengers and follow the dirt road",
        "Two passengers get off at the second stop",
        "Passengers aboard: drive to the drop-off point",
        "Two stops and a toll plaza on this route",
        "Passengers aboard: cross the river to the drop-off",
        "Two passengers get off at the next stop and four more get on",
    }};
    GameObject& group = b.ui.stretched("Instructions", canvas);
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        // Along the top, clear of the bus and the road ahead of it, right of the aids drawer
        // and left of the speed gauge.
        GameObject& o = b.ui.panel(indexed("Instruct_pannel", int(i)), group, {160, -100},
                                   {940, 170}, kDialog, ui::kTop);
        b.ui.text("Text", o, {-80, 0}, {760, 150}, kTexts[i], 40);
        closing(button(b, o, {"OK", nullptr, {385, 0}, "OK"}, {150, kSmallestTap}, true), o);
        o.set_active(false);
        b.g.Instruct_pannel.push_back(&o);
    }
}

void toll_panel(Build& b, GameObject& canvas) {
    // Narrow enough to leave the open aids drawer clear, and below the instructions.
    GameObject& toll = b.ui.panel("toll_pannel", canvas, {0, 10}, {600, 420}, kDialog);
    b.ui.text("Notice", toll, {0, 90}, {560, 140}, "Toll plaza: the fare is paid. Drive on?", 42);
    closing(button(b, toll, {"OK", "OK", {0, -110}}, {240, kSmallestTap}, true), toll);
    toll.set_active(false);
    b.g.toll_pannel = &toll;
}

void completion_panel(Build& b, GameObject& canvas) {
    GameObject& p = b.ui.panel("complete_p", canvas, {0.04f, 0.1f, 0.06f, 0.92f});
    b.ui.text("Title", p, {0, 320}, {1000, 110}, "Level complete", 72);
    b.ui.text("Reward", p, {0, 190}, {800, 90}, "+700 cash", 56);
    const std::array<ButtonEntry, 3> kButtons = {
        {{"Nextlevel", "Nextlevel", {-330, -40}, "Next level"},
         {"Restart", "Restart", {0, -40}, "Play again"},
         {"home", "home", {330, -40}, "Menu"}}};
    for (const ButtonEntry& entry : kButtons) button(b, p, entry, {280, 110}, true);
    button(b, p, {"completeAD1", "completeAD1", {-170, -260}, "More games"}, {300, kSmallestTap});
    button(b, p, {"completeAD2", "completeAD2", {170, -260}, "Another game"}, {300, kSmallestTap});
    p.set_active(false);
    b.player().complete_p = &p;
    b.g.complete_ad1_url = b.map.cross_promotion_urls[0];
    b.g.complete_ad2_url = b.map.cross_promotion_urls[1];
}

void pause_panel(Build& b, GameObject& canvas) {
    GameObject& p = b.ui.panel("Pausep", canvas, {0, 0, 0, 0.8f});
    b.ui.text("Title", p, {0, 330}, {800, 110}, "Paused", 72);
    const std::array<ButtonEntry, 3> kButtons = {{{"resume", "resume", {0, 150}, "Resume"},
                                                  {"Restart", "Restart", {0, 10}, "Restart"},
                                                  {"home", "home", {0, -130}, "Menu"}}};
    for (const ButtonEntry& entry : kButtons) button(b, p, entry, {320, 110}, true);
    p.set_active(false);
    b.g.Pausep = &p;
}

void cover_panels(Build& b, GameObject& canvas) {
    GameObject& black = b.ui.panel("blackpannel", canvas, {0, 0, 0, 1});
    black.set_active(false);
    b.g.blackpannel = &black;
    for (auto [name, field] : {std::pair{"Loadingp", &Gameplay::Loadingp},
                               std::pair{"Loadingp2", &Gameplay::Loadingp2}}) {
        GameObject& loading = b.ui.panel(name, canvas, {0.02f, 0.04f, 0.03f, 1});
        b.ui.text("Loading", loading, {0, 0}, {900, 110}, "Loading...", 60);
        loading.set_active(false);
        b.g.*field = &loading;
    }
}

}  // namespace

void build_ui(Build& b) {
    ui::Canvas& screen = b.ui.canvas("Canvas");
    // The whole reference area stays on screen at any aspect, a phone's wide one too.
    screen.screen_match = ui::ScreenMatch::expand;
    screen.min_unit_mm = kThumbUnitMm;
    GameObject& canvas = screen.game_object();
    driving_screen(b, canvas);
    instructions(b, canvas);
    toll_panel(b, canvas);
    completion_panel(b, canvas);
    pause_panel(b, canvas);
    cover_panels(b, canvas);
}

}  // namespace game::offroad
