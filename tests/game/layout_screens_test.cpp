// Every screen a player can reach, at the window sizes the game is played at, checked by the
// layout check (layout_check.h): nothing pressable under something else, nothing pressable or
// readable outside the window, every text inside its box and at least 14 px high at 1280 × 720,
// and no shown ad banner over the screen. Each screen is reached once, as a player reaches it:
// the start-up services first (so the ads the screens ask for show), then the scene, then the
// buttons the player presses on the way, each pressed through the pointer at its centre. The
// layout is a function of the window alone, so every press is tried at every size before it is
// made, and the screen reached is checked at every size. A button that the pointer cannot reach
// at some size fails the walk with the size and what is over it.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/offroad/scene/offroad_scene.h"
#include "kit/adservice/ad_service.h"
#include "tests/game/layout_check.h"

namespace {

using engine::GameObject;
using engine::ui::Vec2;

struct WindowSize {
    const char* name;
    Vec2 size;
    float pixels_per_mm = 0;  // 0: a window whose screen does not tell its density
};

constexpr WindowSize kSizes[] = {
    {"1280x720", {1280, 720}},
    {"1560x720", {1560, 720}},
    {"1024x768", {1024, 768}},
    {"1280x800", {1280, 800}},
    {"2400x1080", {2400, 1080}},
    // A phone held sideways: 844 × 390 CSS pixels at density 3, less its notch's and home bar's
    // insets (47 at each side, 21 below), with phones' CSS pixel of about 9/48 mm.
    {"phone_2250x1107", {2250, 1107}, 16},
};
// The splash's time on screen, in which the start-up services load the first ads.
constexpr double kSplashSeconds = 6;
// Texts read at this size or larger on the smallest phone-like window, 1280 × 720.
constexpr float kMinFontPx = 14;
// What a thumb taps in a level, on a screen that tells its density: 9 mm each way.
constexpr float kMinControlMm = 9;

void use_window(engine::ui::UiSystem& ui, const WindowSize& size) {
    ui.set_screen_size(size.size);
    ui.set_pixels_per_mm(size.pixels_per_mm);
}

// How a screen is reached: the steps after the scene has loaded, in a window of the first size.
class Visit {
public:
    explicit Visit(engine::Engine& e) : e_(e) {}

    // Presses a button as the pointer does, at the centre of where it shows, once the pointer
    // has been seen to reach it there at every size.
    void press(const std::string& path, double then = 0.5) {
        GameObject* o = e_.find_path(path);
        if (!o || !o->active_in_hierarchy()) {
            fail("no button shows at " + path);
            return;
        }
        auto& ui = e_.system<engine::ui::UiSystem>();
        auto* rt = o->get_component<engine::ui::RectTransform>();
        for (const WindowSize& size : kSizes) {
            use_window(ui, size);
            ui.layout();
            engine::ui::PointerTarget target = ui.pick(rt->screen_rect().center());
            if (!target.press || &target.press->game_object() != o)
                fail("cannot press " + path + " at " + size.name + ": the pointer meets " +
                     (target.hit ? target.hit->path() : std::string("nothing")));
        }
        use_window(ui, kSizes[0]);
        ui.layout();
        ui.click(rt->screen_rect().center());
        seconds(then);
    }
    // Shows an object as the game does when it opens that panel by itself.
    void show(const std::string& path) { set(path, true); }
    void hide(const std::string& path) { set(path, false); }
    void seconds(double s) { e_.run_frames(int(s * 60 + 0.5)); }
    // Shows the first loaded full-screen ad of that format, as the facade does.
    void full_screen_ad(kit::ads::AdFormat format) {
        for (const auto& ad : e_.system<kit::ads::AdService>().loaded_ads())
            if (ad->format() == format && ad->can_show()) {
                ad->show();
                seconds(0.2);
                return;
            }
        fail("no ad of that format loaded");
    }
    // Closes the full-screen ad on show, if any, as the player does.
    void close_ad() {
        if (e_.system<kit::ads::AdService>().overlay_ad())
            press("AdServiceScreen/FullScreenAd/Close");
    }
    void consent_form() {
        e_.system<kit::ads::AdService>().consent().show_privacy_options_form([](auto&&...) {});
        seconds(0.2);
    }

    const std::vector<std::string>& failures() const { return failures_; }

private:
    void set(const std::string& path, bool active) {
        GameObject* o = e_.find_path(path);
        if (!o) return fail("no object at " + path);
        o->set_active(active);
        seconds(0.2);
    }
    void fail(std::string why) { failures_.push_back(std::move(why)); }

    engine::Engine& e_;
    std::vector<std::string> failures_;
};

struct Screen {
    const char* name;
    const char* scene;
    int level = 0;
    bool first_run = false;  // a fresh install; otherwise the first-run profile is done
    std::function<void(Visit&)> reach = [](Visit&) {};
    double settle = 15;  // seconds after the load: the first ads load and banners show
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

void accept_policy(Visit& v) {
    v.press("Canvas/Privacy_Panel/Frame/AcceptPolicy");
}

const std::vector<Screen>& screens() {
    using kit::ads::AdFormat;
    static const std::vector<Screen> all = {
        {"splash", "Splash", 0, false, nullptr, 1},
        {"first run: privacy policy", "Garage", 0, true},
        {"first run: avatar and name", "Garage", 0, true, accept_policy},
        {"first run: flag", "Garage", 0, true,
         [](Visit& v) {
             accept_policy(v);
             v.press("Canvas/Avatar_Panel/Frame/Next");
         }},
        {"menu", "Garage"},
        {"settings", "Garage", 0, false, [](Visit& v) { v.press("Canvas/mainP/Settings"); }},
        {"exit dialog", "Garage", 0, false, [](Visit& v) { v.press("Canvas/mainP/Exit"); }},
        {"profile editor", "Garage", 0, false,
         [](Visit& v) { v.press("Canvas/mainP/Player_Card/Edit"); }},
        {"rewards: 24 hours", "Garage", 0, false,
         [](Visit& v) { v.press("Canvas/mainP/DailyReward"); }},
        {"rewards: calendar", "Garage", 0, false,
         [](Visit& v) {
             v.press("Canvas/mainP/DailyReward");
             v.press("Canvas/Reward_Panel/Frame/Calendar_Page_Tab");
         }},
        {"rewards: lucky wheel", "Garage", 0, false,
         [](Visit& v) {
             v.press("Canvas/mainP/DailyReward");
             v.press("Canvas/Reward_Panel/Frame/Spinner_Page_Tab");
         }},
        {"garage", "Garage", 0, false, [](Visit& v) { v.press("Canvas/mainP/Play"); }},
        {"garage: a bus to buy", "Garage", 0, false,
         [](Visit& v) {
             v.press("Canvas/mainP/Play");
             v.press("Canvas/Garage_panel/BtnRight");
         }},
        {"garage: loading", "Garage", 0, false,
         [](Visit& v) {
             v.press("Canvas/mainP/Play");
             v.press("Canvas/Garage_panel/selectButton");
         }},
        {"mode panel", "LevelSellection"},
        {"control choice", "LevelSellection", 0, false,
         [](Visit& v) { v.press("Canvas/modepannel/Controls"); }},
        {"city level page", "LevelSellection", 0, false,
         [](Visit& v) {
             v.press("Canvas/modepannel/City_Mode_Card/City_Mode", 4);
             v.close_ad();
         }},
        {"ticket sale", "LevelSellection", 0, false,
         [](Visit& v) {
             v.press("Canvas/modepannel/City_Mode_Card/City_Mode", 4);
             v.close_ad();
             v.press("Canvas/level_pannel/Continue");
         }},
        {"off-road level page", "LevelSellection", 0, false,
         [](Visit& v) {
             v.press("Canvas/modepannel/OffRoad_Mode_Card/OffRoad_Mode", 4);
             v.close_ad();
         }},
        {"city: first level's opening", "Gameplay", 0},
        {"city: driving", "Gameplay", 2},
        {"city: engine on", "Gameplay", 2, false,
         [](Visit& v) { v.press("Canvas/Engine_Button1"); }},
        {"city: aids drawer open", "Gameplay", 2, false,
         [](Visit& v) { v.press("Canvas/Control_panel/Open_Aids"); }},
        {"city: aids drawer open at the toll", "Gameplay", 2, false,
         [](Visit& v) {
             v.press("Canvas/Control_panel/Open_Aids");
             v.show("Canvas/Toll_Panel");
         }},
        {"city: pause", "Gameplay", 2, false, [](Visit& v) { v.press("Canvas/Pause"); }},
        {"city: map", "Gameplay", 2, false,
         [](Visit& v) { v.press("Canvas/Controlls/Map_Parts/Map_Button"); }},
        {"city: toll", "Gameplay", 2, false, [](Visit& v) { v.show("Canvas/Toll_Panel"); }},
        {"city: boarding", "Gameplay", 2, false, [](Visit& v) { v.show("Canvas/Fast_Btn"); }},
        {"city: completion", "Gameplay", 2, false, [](Visit& v) { v.show("Canvas/Comp_Panel"); }},
        {"city: ticket sale", "Gameplay", 2, false,
         [](Visit& v) {
             v.show("Canvas/Comp_Panel");
             v.press("Canvas/Comp_Panel/Replay");
         }},
        {"city: control choice", "Gameplay", 2, false,
         [](Visit& v) { v.show("Canvas/Control_Panel"); }},
        {"city: loading", "Gameplay", 2, false, [](Visit& v) { v.show("Canvas/Ad_Panel"); }},
        {"off-road: driving", "OffRoad", 0},
        {"off-road: later level", "OffRoad", 3},
        {"off-road: aids drawer open", "OffRoad", 3, false,
         [](Visit& v) { v.press("Canvas/controlp/Open_Aids"); }},
        {"off-road: aids drawer open at the toll", "OffRoad", 3, false,
         [](Visit& v) {
             v.press("Canvas/controlp/Open_Aids");
             v.show("Canvas/toll_pannel");
         }},
        {"off-road: pause", "OffRoad", 3, false, [](Visit& v) { v.press("Canvas/pause"); }},
        {"off-road: toll", "OffRoad", 3, false, [](Visit& v) { v.show("Canvas/toll_pannel"); }},
        {"off-road: completion", "OffRoad", 3, false,
         [](Visit& v) { v.show("Canvas/complete_p"); }},
        {"ad: interstitial", "Garage", 0, false,
         [](Visit& v) { v.full_screen_ad(AdFormat::interstitial); }},
        {"ad: rewarded", "Garage", 0, false,
         [](Visit& v) { v.full_screen_ad(AdFormat::rewarded); }},
        {"ad: consent form", "Garage", 0, false, [](Visit& v) { v.consent_form(); }},
    };
    return all;
}

// A screen's name as a test name: its letters and digits, words joined by underscores.
std::string test_name(const char* screen) {
    std::string name;
    for (const char* c = screen; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

class LayoutCheck : public ::testing::TestWithParam<Screen> {
protected:
    LayoutCheck() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~LayoutCheck() override { engine::reset_statics(); }
};

TEST_P(LayoutCheck, FitsEveryWindowAndNothingCoversWhatThePlayerPresses) {
    const Screen& screen = GetParam();
    game::PlaySelection::LevelNO = screen.level;
    auto e = std::make_unique<engine::Engine>();
    game::register_frontend_scenes(e->scenes());
    game::register_city_scene(e->scenes());
    game::register_offroad_scene(e->scenes());
    if (!screen.first_run) e->store().set_int(game::keys::Once, 1);
    e->system<engine::ui::UiSystem>().set_screen_size(kSizes[0].size);
    ASSERT_TRUE(e->load_scene(game::scenes::kStartup));
    // As long as the splash shows before the menu: the banners the scene asks for have loaded
    // by then and show at once, as the player sees them.
    e->run_frames(int(kSplashSeconds * 60));
    ASSERT_TRUE(e->load_scene(screen.scene)) << screen.scene;
    e->run_frames(int(screen.settle * 60));
    Visit visit(*e);
    if (screen.reach) screen.reach(visit);
    for (const std::string& why : visit.failures()) ADD_FAILURE() << screen.name << ": " << why;
    // The levels, their selection and the ads are tapped with the thumbs: what they tap is
    // measured on the phone.
    const bool thumb_sized = screen.scene == game::scenes::Gameplay ||
                             screen.scene == game::scenes::OffRoad ||
                             screen.scene == game::scenes::LevelSellection ||
                             std::string_view(screen.name).starts_with("ad: ");
    auto& ui = e->system<engine::ui::UiSystem>();
    for (const WindowSize& size : kSizes) {
        layout_check::Options options;
        if (size.size == Vec2{1280, 720}) options.min_font_px = kMinFontPx;
        if (thumb_sized) options.min_control_px = kMinControlMm * size.pixels_per_mm;
        use_window(ui, size);
        for (const std::string& fault : layout_check::faults(*e, size.size, options))
            ADD_FAILURE() << screen.name << " at " << size.name << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheck, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return test_name(info.param.name); });

}  // namespace
