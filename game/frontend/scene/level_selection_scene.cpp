// The level-selection scene "LevelSellection". The canvas holds, in drawing order: the mode
// panel (city career, off-road, quick off-road, three cross-promotions, the control choice and
// back), the city level panel with its ten pages - level 1's button open, the buttons of levels
// 2 to 10 (Levelbtn[0..8]) locked until the level before them is completed, each completed
// level with a done mark - and the page markers, the off-road panel with its ten level buttons
// and next button, the control-choice and ticket panels, and the loading panels last. Dragging
// the pages swipes them (the swipe behaviour eases the view onto a page).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "game/common/sound_bank.h"
#include "game/common/ui_theme.h"
#include "game/core/saved_keys.h"
#include "game/frontend/scene/frontend_content.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/frontend/scene/frontend_sprites.h"
#include "game/frontend/scene/level_selection_ticket.h"
#include "game/frontend/scene/menu_wiring.h"
#include "game/frontend/swipe.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace {

using namespace menu_ui;
using namespace engine::ui::anchors;
using engine::GameObject;
using engine::ui::Button;
using engine::ui::Vec2;

constexpr int kLevels = 10;
// One page is a little wider than its card, so the neighbouring pages show beside it.
constexpr Vec2 kView{640, 400};
constexpr Vec2 kCard{440, 360};
// A page marker's size and spacing: shrunk to 0.8 off its page, it still shows 112 units.
constexpr float kMarker = 140, kMarkerPitch = 160;
constexpr const char* kScreen = "LevelSellection";

struct LevelBuild {
    engine::Engine& e;
    LevelSellection& s;
    GameObject& canvas;
    engine::ui::UiMaker ui = ui_maker(e);
};

engine::ui::RectTransform& rect(GameObject& o) {
    return *o.get_component<engine::ui::RectTransform>();
}

Button& screen_button(LevelBuild& b, GameObject& parent, std::string name, const char* command,
                      std::string caption, Vec2 at, Vec2 size,
                      engine::Color colour = colours::kButton, Vec2 anchor = kCentre,
                      engine::CommandArg arg = {}) {
    Button& pressed =
        b.ui.button(std::move(name), parent, at, size, std::move(caption), colour, anchor);
    pressed.add_persistent_listener(b.s, kScreen, "BtnClick");
    if (command) pressed.add_persistent_listener(b.s, kScreen, command, arg);
    return pressed;
}

GameObject& top_left(GameObject& o) {
    rect(o).pivot = {0, 1};
    return o;
}

// Over the mode and level panels alike.
void cash_line(LevelBuild& b) {
    GameObject& c = b.ui.panel("Cash", b.canvas, {-40, -40}, {420, 120}, kTopRight);
    rect(c).pivot = {1, 1};
    b.ui.image("Coin", c, {-140, 0}, {84, 84}, "coin");
    b.s.TotalCoins1 = &b.ui.text("TotalCoins1", c, {50, 0}, {280, 100}, "0", 56);
}

// A button that shows the object at `path` (made later in the scene) when pressed.
void shows_later(LevelBuild& b, Button& pressed, std::string path) {
    engine::Engine* e = &b.e;
    pressed.add_listener([e, path] {
        if (GameObject* o = e->find_path(path)) o->set_active(true);
    });
}

GameObject& mode_panel(LevelBuild& b) {
    GameObject& p = b.ui.panel("modepannel", b.canvas, colours::kBackdrop);
    top_left(
        screen_button(b, p, "Back", "Back", "Back", {40, -40}, {220, 120}, colours::kWarn, kTopLeft)
            .game_object());
    b.ui.text("Title", p, {0, -100}, {760, 100}, "Choose a mode", 64, kTop);

    struct Mode {
        const char* name;
        const char* command;
        const char* caption;
        float x;
    };
    const std::array<Mode, 2> kModes = {{
        {"City_Mode", "openworld", "City Career", -330},
        {"OffRoad_Mode", nullptr, "Off-Road", 330},
    }};
    for (const Mode& m : kModes) {
        GameObject& c = b.ui.panel(std::string(m.name) + "_Card", p, {m.x, 50}, {600, 400});
        engine::ui::Image& shown = b.ui.image("Picture", c, {0, 60}, {520, 220}, "game_logo");
        // The off-road picture in dusty tones.
        if (!m.command) shown.color = {0.9f, 0.72f, 0.5f, 1};
        b.s.Images.push_back(&shown.game_object());
        Button& go =
            screen_button(b, c, m.name, m.command, m.caption, {0, -125}, {480, 120}, colours::kGo);
        if (!m.command) shows_later(b, go, "Canvas/OffRoad_Panel");
    }
    b.s.Images.push_back(
        &b.ui.image("Logo", p, {-480, -100}, {200, 100}, "game_logo", {}, kTop).game_object());
    screen_button(b, p, "Mode2", "Mode2", "Quick off-road", {330, -235}, {480, 110});
    Button& choose = screen_button(b, p, "Controls", nullptr, "Controls", {-330, -235}, {480, 110});
    shows_later(b, choose, "Canvas/Control_Panel");

    // Three cross-promoted games along the bottom.
    const std::array<std::pair<const char*, const char*>, 3> kAds = {
        {{"ModeAD1", "Off-road Trucks"}, {"AD1", "Taxi Rush"}, {"AD2", "Train Yard"}}};
    for (std::size_t i = 0; i < kAds.size(); ++i)
        screen_button(b, p, kAds[i].first, kAds[i].first, kAds[i].second,
                      {-460 + 460 * float(i), 70}, {420, 110}, colours::kGold, kBottom);
    b.s.modepannel = &p;
    return p;
}

// A level card: its button, and over it the done mark and (for Levelbtn) the lock overlay.
Button& level_card(LevelBuild& b, GameObject& page, int level_no, bool locked) {
    Button& level = screen_button(b, page, "Level" + std::to_string(level_no + 1), "SelectLevel",
                                  "", {0, 0}, kCard, colours::kButton, kCentre, int_arg(level_no));
    GameObject& o = level.game_object();
    if (locked) {
        // Dims the card under its number and shows the lock in the corner.
        level.interactable = false;
        GameObject& lock = b.ui.panel("Lock", o, {0, 0}, kCard, {0.05f, 0.06f, 0.1f, 0.82f});
        lock.get_component<engine::ui::Image>()->raycast_target = false;
        b.ui.image("Icon", lock, {70, -70}, {110, 110}, "lock", {}, kTopLeft);
    }
    b.ui.text("Number", o, {0, 50}, {400, 200}, std::to_string(level_no + 1), 160);
    b.ui.text("Caption", o, {0, -120}, {400, 80}, "Level " + std::to_string(level_no + 1), 48);
    GameObject& done =
        b.ui.image("Done", o, {-30, -30}, {100, 100}, "done", {}, kTopRight).game_object();
    done.set_active(b.e.store().get_int(keys::levels(level_no)) == 1);
    return level;
}

void city_panel(LevelBuild& b) {
    GameObject& p = b.ui.panel("level_pannel", b.canvas, colours::kBackdrop);
    top_left(screen_button(b, p, "backtomode", "backtomode", "Back", {40, -40}, {220, 120},
                           colours::kWarn, kTopLeft)
                 .game_object());
    b.ui.text("Title", p, {0, -100}, {760, 100}, "City Levels", 64, kTop);

    engine::ui::ScrollView& view = b.ui.scroll_view("Level_View", p, {0, 90}, kView, kLevels);
    view.snap_to_pages = false;
    GameObject& content = view.content->game_object();
    for (int i = 0; i < kLevels; ++i) {
        GameObject& page = content.transform().child(i).game_object();
        // Level 1 is always open; the button of level n + 2 opens on "levels" + n.
        Button& level = level_card(b, page, i, i > 0);
        if (i > 0) b.s.Levelbtn.push_back(&level.game_object());
    }

    // The page markers show where the view is and take the taps; the bar only carries the
    // view's position to the pager, too thin for a thumb, so it does not show.
    engine::ui::Scrollbar& bar =
        b.ui.scrollbar("Scrollbar", p, {0, -275}, {1100, 16}, 1.0f / kLevels);
    GameObject& bar_object = bar.game_object();
    bar_object.set_active(false);
    view.scrollbar = &bar;

    // Every marker stays a thumb wide at the size it shrinks to when its page is not shown.
    GameObject& markers = b.ui.element("Markers", p, {0, -180}, {kLevels * kMarkerPitch, kMarker});
    auto& pager = content.add_component<swipe>();
    pager.colors = {{0.45f, 0.5f, 0.6f, 1}, colours::kGold};
    pager.scrollbar = &bar_object;
    pager.imageContent = &markers;
    for (int i = 0; i < kLevels; ++i) {
        Button& dot = b.ui.button("Marker" + std::to_string(i + 1), markers,
                                  {kMarkerPitch * (float(i) - (kLevels - 1) / 2.0f), 0},
                                  {kMarker, kMarker}, "", pager.colors[0]);
        b.ui.text("Number", dot.game_object(), {0, 0}, {kMarker, kMarker}, std::to_string(i + 1),
                  56);
        dot.add_persistent_listener(pager, "swipe", "WhichBtnClicked",
                                    object_arg(dot.game_object()));
    }

    // The chosen level again, after its ticket sale.
    Button& again = screen_button(b, p, "Continue", "ContinueShown", "Continue", {-40, 70},
                                  {360, 110}, colours::kGo, kBottomRight);
    again.game_object().get_component<engine::ui::RectTransform>()->pivot = {1, 0.5f};
    b.s.Continue = &again;
    b.s.pages = &pager;

    // The two other cross-promotions, left of the middle: the right belongs to Continue.
    screen_button(b, p, "AeroplanAD", "AeroplanAD", "Flight Simulator", {-560, 70}, {440, 110},
                  colours::kGold, kBottom);
    screen_button(b, p, "Add", "Add", "Coach Tours", {-100, 70}, {380, 110}, colours::kGold,
                  kBottom);
    p.set_active(false);
    b.s.level_pannel = &p;
}

GameObject& off_road_panel(LevelBuild& b) {
    GameObject& p = b.ui.panel("OffRoad_Panel", b.canvas, colours::kBackdrop);
    Button& back = b.ui.button("Back", p, {40, -40}, {220, 120}, "Back", colours::kWarn, kTopLeft);
    top_left(back.game_object());
    hides(back, p);
    b.ui.text("Title", p, {0, -100}, {760, 100}, "Off-Road Levels", 64, kTop);
    // The chosen level's button turns gold until another is chosen.
    auto levels = std::make_shared<std::vector<engine::Ref<engine::ui::Image>>>();
    for (int i = 0; i < kLevels; ++i) {
        Vec2 at{-640 + 320 * float(i % 5), 120 - 240 * float(i / 5)};
        Button& level = screen_button(b, p, "OffRoad_Level" + std::to_string(i + 1),
                                      "SelectLevelOffRoad", std::to_string(i + 1), at, {260, 220},
                                      colours::kButton, kCentre, int_arg(i));
        levels->push_back(level.game_object().get_component<engine::ui::Image>());
        level.add_listener([levels, i] {
            for (std::size_t k = 0; k < levels->size(); ++k)
                if (auto& image = (*levels)[k])
                    image->color = int(k) == i ? colours::kGold : colours::kButton;
        });
    }
    GameObject& next = screen_button(b, p, "nextbtn1", "OffRoadNext", "Next", {0, 90}, {460, 120},
                                     colours::kGo, kBottom)
                           .game_object();
    next.set_active(false);
    b.s.nextbtn1 = &next;
    p.set_active(false);
    return p;
}

GameObject& control_panel(LevelBuild& b) {
    GameObject& p = b.ui.panel("Control_Panel", b.canvas, colours::kShade);
    GameObject& box = b.ui.panel("Frame", p, {0, 0}, {1200, 700});
    b.ui.text("Title", box, {0, 250}, {1000, 100}, "How do you steer?", 64);
    // The control type in use shows as the gold one of the two.
    choice_pair(
        screen_button(b, box, "Touch", "Touch", "Buttons", {-270, 40}, {460, 150}),
        screen_button(b, box, "Steering", "Steering", "Steering wheel", {270, 40}, {460, 150}),
        kit::VehicleKit::instance().control_type() == kit::ControlType::touch_buttons);
    Button& done = b.ui.button("Close", box, {0, -220}, {380, 130}, "Done", colours::kGo);
    hides(done, p);
    p.set_active(false);
    b.s.Control_Panel = &p;
    return p;
}

void loading_panels(LevelBuild& b) {
    const std::array<std::pair<const char*, engine::Ref<GameObject> LevelSellection::*>, 3>
        kLoading = {{{"Advertisement_LoadingPanel", &LevelSellection::Advertisement_LoadingPanel},
                     {"loading_p", &LevelSellection::loading_p},
                     {"Loading_p2", &LevelSellection::Loading_p2}}};
    for (const auto& [name, field] : kLoading) {
        GameObject& loading = b.ui.panel(name, b.canvas, colours::kBackdrop);
        b.ui.image("Logo", loading, {0, 100}, {560, 280}, "game_logo");
        b.ui.text("Loading", loading, {0, -150}, {900, 100}, "Loading...", 64);
        loading.set_active(false);
        b.s.*field = &loading;
    }
}

}  // namespace

void build_level_selection_scene(engine::Engine& e) {
    add_frontend_sprites(e);
    const frontend::FrontendContent content =
        frontend::load_frontend_content(frontend::frontend_content_file());
    e.create_object("Main Camera").add_component<engine::Camera>();
    LevelSellection& screen = e.create_object("LevelSellection").add_component<LevelSellection>();
    screen.promotions = content.promotions;
    GameObject& audio = e.create_object("Audio");
    auto source = [&](const char* name, engine::AudioClip clip) {
        auto& s = e.create_object(name, &audio).add_component<engine::AudioSource>();
        s.clip = std::move(clip);
        return &s;
    };
    screen.Butten_sound = source("Butten_sound", sounds::clip(e, sounds::button_click));
    screen.drop_sound = source("drop_sound", sounds::clip(e, sounds::drop));

    engine::ui::Canvas& canvas = ui_maker(e).canvas("Canvas");
    canvas.min_unit_mm = kThumbUnitMm;
    GameObject& canvas_object = canvas.game_object();
    LevelBuild b{e, screen, canvas_object};
    mode_panel(b);
    city_panel(b);
    cash_line(b);
    off_road_panel(b);
    control_panel(b);
    GameObject& ticket = b.ui.panel("Ticket_Panel", canvas_object, colours::kShade);
    build_ticket_panel(e, screen, ticket);
    ticket.set_active(false);
    screen.Ticket_Panel = &ticket;
    GameObject& next =
        b.ui.button("nextbtn", canvas_object, {0, 0}, {300, 120}, "Next").game_object();
    next.set_active(false);
    screen.nextbtn = &next;
    loading_panels(b);
}

}  // namespace game
