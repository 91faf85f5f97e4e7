// The menu scene "Garage": the main menu with its panels, the garage over its showroom, the
// profile and the reward panels. The canvas's children draw in order, so the panels that cover
// the screen come after the main panel and the loading panels last. At the start only the
// showroom shows: the profile manager opens the main panel or the first-run privacy panel.
#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/AndroidShareURL.h"
#include "game/ads/scene/ad_services.h"
#include "game/common/sound_bank.h"
#include "game/common/ui_theme.h"
#include "game/core/play_selection.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/frontend/scene/frontend_sprites.h"
#include "game/frontend/scene/garage_build.h"
#include "game/frontend/scene/menu_wiring.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace garage {

namespace {

using namespace menu_ui;
using namespace engine::ui::anchors;
using engine::GameObject;
using engine::ui::Vec2;

struct MenuButton {
    const char* name;
    const char* command;
    const char* caption;
};

engine::ui::Button& menu_button(Build& b, GameObject& parent, const MenuButton& entry, Vec2 at,
                                Vec2 size, engine::Color colour = colours::kButton,
                                Vec2 anchor = kCentre) {
    engine::ui::Button& pressed =
        b.ui.button(entry.name, parent, at, size, entry.caption, colour, anchor);
    pressed.add_persistent_listener(b.menu, "Mainmenu", "Buttenlcick");
    if (entry.command) pressed.add_persistent_listener(b.menu, "Mainmenu", entry.command);
    return pressed;
}

void audio_sources(Build& b) {
    GameObject& audio = b.e.create_object("Audio");
    auto source = [&](const char* name, engine::AudioClip clip) -> engine::AudioSource& {
        auto& s = b.e.create_object(name, &audio).add_component<engine::AudioSource>();
        s.clip = std::move(clip);
        return s;
    };
    engine::AudioSource& music =
        sounds::as_music(source("Music", sounds::clip(b.e, sounds::music_menu)));
    music.loop = true;
    music.play_on_awake = true;
    b.menu.Music = &music;
    b.menu.Sound = &source("Sound", sounds::clip(b.e, sounds::coins));
    b.menu.Btn_sound = &source("Btn_sound", sounds::clip(b.e, sounds::button_click));
}

}  // namespace

void build_main_panel(Build& b) {
    GameObject& main = b.ui.panel("mainP", b.canvas, {0.03f, 0.05f, 0.12f, 0.35f});
    // Clear of the top banner's band, above the title.
    b.ui.image("Logo", main, {0, -250}, {480, 220}, "game_logo", {}, kTop);
    b.ui.text("Title", main, {0, -420}, {1100, 100}, "City Bus Career", 80, kTop);

    // Cash, top right.
    GameObject& cash = b.ui.panel("Cash", main, {-40, -40}, {420, 120}, kTopRight);
    cash.get_component<engine::ui::RectTransform>()->pivot = {1, 1};
    b.ui.image("Coin", cash, {-140, 0}, {84, 84}, "coin");
    b.menu.TotalCoins = &b.ui.text("TotalCoins", cash, {50, 0}, {280, 100}, "0", 56);

    menu_button(b, main, {"Play", "Play", "PLAY"}, {0, -30}, {560, 170}, colours::kGo);

    // The row stands clear of the bottom 150 units, where the bottom banner shows while the main
    // panel is up.
    const std::array<MenuButton, 6> kRow = {{
        {"Settings", "Settings", "Settings"},
        {"DailyReward", "DailyReward", "Daily Reward"},
        {"Rateus", "Rateus", "Rate Us"},
        {"More", "More", "More Games"},
        {"Mainmenu_Privacy", "Mainmenu_Privacy", "Privacy"},
        {"Exit", "Exit", "Exit"},
    }};
    for (std::size_t i = 0; i < kRow.size(); ++i)
        menu_button(b, main, kRow[i], {-775 + 310 * float(i), 230}, {280, 120},
                    i + 1 == kRow.size() ? colours::kWarn : colours::kButton, kBottom);

    // A cross-promoted game, at the right edge.
    GameObject& promo = b.ui.panel("Promotion", main, {-40, 0}, {360, 300}, kRight);
    promo.get_component<engine::ui::RectTransform>()->pivot = {1, 0.5f};
    b.ui.text("Caption", promo, {0, 90}, {330, 90}, "Try Coach Tours", 40);
    menu_button(b, promo, {"Add", "Add", "Get it"}, {0, -60}, {280, 120}, colours::kGold);

    main.set_active(false);
    b.menu.mainP = &main;
    b.player_card = &main;
}

void build_dialogs(Build& b) {
    // Settings: the two volumes with their switches, the control type, and save.
    GameObject& settings = b.ui.panel("settingp", b.canvas, colours::kShade);
    GameObject& frame = b.ui.panel("Frame", settings, {0, -30}, {1400, 860});
    b.ui.text("Title", frame, {0, 345}, {900, 100}, "Settings", 64);
    struct VolumeRow {
        const char* label;
        const char* slider;
        engine::Ref<engine::ui::Slider> Mainmenu::*field;
        MenuButton on, off;
        float y;
    };
    const std::array<VolumeRow, 2> kVolumes = {{
        {"Music",
         "musicSlider",
         &Mainmenu::musicSlider,
         {"Music_ON", "Music_ON", "On"},
         {"Music_OFF", "Music_OFF", "Off"},
         210},
        {"Sound",
         "soundSlider",
         &Mainmenu::soundSlider,
         {"Sound_ON", "Sound_ON", "On"},
         {"Sound_OFF", "Sound_OFF", "Off"},
         50},
    }};
    for (const VolumeRow& row : kVolumes) {
        b.ui.text(std::string(row.label) + "_Label", frame, {-520, row.y}, {260, 90}, row.label,
                  48);
        b.menu.*row.field = &b.ui.slider(row.slider, frame, {-70, row.y}, {520, 44});
        menu_button(b, frame, row.on, {350, row.y}, {170, 120});
        menu_button(b, frame, row.off, {540, row.y}, {170, 120}, colours::kWarn);
    }
    b.ui.text("Controls_Label", frame, {-520, -120}, {260, 90}, "Controls", 48);
    // The control type in use shows as the gold one of the two.
    engine::ui::Button& touch =
        menu_button(b, frame, {"Touch", "Touch", "Buttons"}, {-130, -120}, {330, 120});
    engine::ui::Button& wheel =
        menu_button(b, frame, {"Steering", "Steering", "Steering wheel"}, {260, -120}, {400, 120});
    choice_pair(touch, wheel,
                kit::VehicleKit::instance().control_type() == kit::ControlType::touch_buttons);
    // Sharing the game: the invitation with its store page goes to the share sheet (the
    // clipboard on a desktop, which says so).
    auto& share = frame.add_component<AndroidShareURL>();
    share.appUrl = ads_share_url();
    menu_button(b, frame, {"Share", nullptr, "Share"}, {-230, -300}, {380, 130})
        .add_persistent_listener(frame, "AndroidShareURL", "ShareAppURL");
    menu_button(b, frame, {"save", "save", "Save"}, {230, -300}, {380, 130}, colours::kGo);
    settings.set_active(false);
    b.menu.settingp = &settings;

    // The exit dialog.
    GameObject& exit = b.ui.panel("Exitp", b.canvas, colours::kShade);
    GameObject& box = b.ui.panel("Frame", exit, {0, 0}, {1000, 560});
    b.ui.text("Question", box, {0, 130}, {900, 120}, "Leave the game?", 64);
    menu_button(b, box, {"Yes", "Yes", "Yes"}, {-220, -130}, {340, 140}, colours::kWarn);
    menu_button(b, box, {"No", "No", "No"}, {220, -130}, {340, 140}, colours::kGo);
    exit.set_active(false);
    b.menu.Exitp = &exit;

    // The loading panels cover everything while the next scene is on its way.
    const std::array<std::pair<const char*, engine::Ref<GameObject> Mainmenu::*>, 2> kLoading = {
        {{"Loadingp", &Mainmenu::Loadingp}, {"Loadingp2", &Mainmenu::Loadingp2}}};
    for (const auto& [name, field] : kLoading) {
        GameObject& loading = b.ui.panel(name, b.canvas, colours::kBackdrop);
        b.ui.image("Logo", loading, {0, 100}, {560, 280}, "game_logo");
        b.ui.text("Loading", loading, {0, -150}, {900, 100}, "Loading...", 64);
        loading.set_active(false);
        b.menu.*field = &loading;
    }
}

}  // namespace garage

void build_garage_scene(engine::Engine& e) {
    menu_ui::add_frontend_sprites(e);
    const frontend::FrontendContent content =
        frontend::load_frontend_content(frontend::frontend_content_file());
    Mainmenu& menu = e.create_object("Mainmenu").add_component<Mainmenu>();
    menu.links = content.links;
    engine::ui::Canvas& canvas_component = ui_maker(e).canvas("Canvas");
    menu.Canvas = &canvas_component;
    engine::GameObject& canvas = canvas_component.game_object();
    garage::Build b{e, menu, canvas, content};
    garage::audio_sources(b);
    // The showroom first: the garage panel drives its buses. The panels in drawing order.
    garage::build_showroom(b);
    garage::build_main_panel(b);
    garage::build_garage_panel(b);
    garage::build_reward_panels(b);
    garage::build_profile(b);
    garage::build_dialogs(b);
}

}  // namespace game
