#include "game/ads/scene/ad_services.h"

#include <array>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/AdsController.h"
#include "game/ads/AlertMessage.h"
#include "game/ads/FirebaseRemoteConfigHandler.h"
#include "game/ads/InAppReview.h"
#include "game/ads/PluginManager.h"
#include "game/ads/ServicePlaceholders.h"
#include "game/common/content_dir.h"
#include "game/common/ui_theme.h"

namespace game {

namespace {

namespace json = engine::json;
namespace ui = engine::ui;
using json::Json;
using ui::Vec2;

// Above the game's screens, below the advertising service's own screen.
constexpr int kCanvasSortOrder = 30000;

constexpr std::array<const char*, 7> kPositions = {
    "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
constexpr std::array<const char*, 7> kSizes = {
    "Banner",       "MediumRectangle",        "IABBanner",  "Leaderboard",
    "adaptiveSize", "adaptiveCustomSize_500", "collapsible"};

template <std::size_t N>
int choice(const Json& j, const std::string& where, const std::array<const char*, N>& names) {
    std::string name = json::text(j, where);
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    json::fail(where, "'" + name + "' is not one of the names it takes");
}

bool flag(const Json& j, const std::string& where) {
    if (!j.is_boolean()) json::fail(where, "not true or false");
    return j.get<bool>();
}

// The manager's settings as the content gives them.
struct ManagerContent {
    std::vector<_bannerAd> _BannerAdUnit;
    std::vector<AdUnitRecord> _InterstitialAdUnit, _RewardedAdUnit, _RewardedInterstitalAdUnit,
        _AppOpenAdUnit;
    bool _UseMediation = false, _ExtraErrorLogs = false, StopShowingAdsOnLowEndDevices = false;
    int minRamSize_GB = 1;
    advanced Advanced;
    bool CanShowAppOpen = false, CanShowAppOpenAtStartup = false;
};

struct AdContent {
    bool TestMode = false, DebugMode = false;
    std::vector<int> adPriority;
    _loadingAdStuff loading;
    ManagerContent settings;
};

void read_units(const Json& units, const std::string& where, ManagerContent& m) {
    json::require_object(units, where,
                         {"banner", "interstitial", "rewarded", "rewardedinterstitial", "appopen"});
    auto records = [&](std::string_view key, std::vector<AdUnitRecord>& out) {
        std::string at = json::at(where, key);
        if (!units.contains(key)) return;
        const Json& list = json::list(units.at(std::string(key)), at);
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string item = json::at(at, i);
            json::require_object(list[i], item, {"android", "ios"});
            out.push_back({json::text(json::required(list[i], "android", item), item + ".android"),
                           list[i].contains("ios") ? json::text(list[i]["ios"], item + ".ios")
                                                   : std::string()});
        }
    };
    if (units.contains("banner")) {
        std::string at = json::at(where, "banner");
        const Json& list = json::list(units["banner"], at);
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string item = json::at(at, i);
            json::require_object(list[i], item, {"android", "ios", "position", "size"});
            _bannerAd b;
            b.ANDROID = json::text(json::required(list[i], "android", item), item + ".android");
            if (list[i].contains("ios")) b.IOS = json::text(list[i]["ios"], item + ".ios");
            b._AdPosition =
                choice(json::required(list[i], "position", item), item + ".position", kPositions);
            b.adSize = choice(json::required(list[i], "size", item), item + ".size", kSizes);
            m._BannerAdUnit.push_back(b);
        }
    }
    records("interstitial", m._InterstitialAdUnit);
    records("rewarded", m._RewardedAdUnit);
    records("rewardedinterstitial", m._RewardedInterstitalAdUnit);
    records("appopen", m._AppOpenAdUnit);
}

AdContent read_content(const Json& j) {
    AdContent c;
    json::require_object(j, "", {"facade", "manager", "units", "share_url"});
    const Json& f = json::required(j, "facade", "");
    json::require_object(f, "facade", {"TestMode", "DebugMode", "adPriority", "loading"});
    c.TestMode = flag(json::required(f, "TestMode", "facade"), "facade.TestMode");
    c.DebugMode = flag(json::required(f, "DebugMode", "facade"), "facade.DebugMode");
    const Json& priority =
        json::list(json::required(f, "adPriority", "facade"), "facade.adPriority");
    for (std::size_t i = 0; i < priority.size(); ++i)
        c.adPriority.push_back(
            choice(priority[i], json::at("facade.adPriority", i), std::array{"AdMob"}));
    const Json& l = json::required(f, "loading", "facade");
    json::require_object(
        l, "facade.loading",
        {"ShowLoadingBar", "ShowWhenLoaded", "ShowBackground", "PauseTimeScale", "CountdownTime"});
    c.loading.ShowLoadingBar = flag(json::required(l, "ShowLoadingBar", "facade.loading"),
                                    "facade.loading.ShowLoadingBar");
    c.loading.ShowWhenLoaded = flag(json::required(l, "ShowWhenLoaded", "facade.loading"),
                                    "facade.loading.ShowWhenLoaded");
    c.loading.ShowBackground = flag(json::required(l, "ShowBackground", "facade.loading"),
                                    "facade.loading.ShowBackground");
    c.loading.PauseTimeScale = flag(json::required(l, "PauseTimeScale", "facade.loading"),
                                    "facade.loading.PauseTimeScale");
    float countdown = json::number(json::required(l, "CountdownTime", "facade.loading"),
                                   "facade.loading.CountdownTime");
    if (countdown < 0 || countdown > 60 || countdown != float(int(countdown)))
        json::fail("facade.loading.CountdownTime", "not a whole number of seconds from 0 to 60");
    c.loading._CountdownTime = int(countdown);

    const Json& m = json::required(j, "manager", "");
    json::require_object(
        m, "manager",
        {"UseMediation", "ExtraErrorLogs", "StopShowingAdsOnLowEndDevices", "minRamSize_GB",
         "HideAllBannersWhenFullScreenAdShown", "OnlyHideTopBannersWhenAppOpenShown",
         "CanShowAppOpen", "CanShowAppOpenAtStartup"});
    ManagerContent& s = c.settings;
    auto manager_flag = [&](const char* key) {
        return flag(json::required(m, key, "manager"), json::at("manager", key));
    };
    s._UseMediation = manager_flag("UseMediation");
    s._ExtraErrorLogs = manager_flag("ExtraErrorLogs");
    s.StopShowingAdsOnLowEndDevices = manager_flag("StopShowingAdsOnLowEndDevices");
    float gb = json::number(json::required(m, "minRamSize_GB", "manager"), "manager.minRamSize_GB");
    if (gb < 0 || gb > 1024 || gb != float(int(gb)))
        json::fail("manager.minRamSize_GB", "not a whole number of gigabytes");
    s.minRamSize_GB = int(gb);
    s.Advanced.HideAllBannersWhenFullScreenAdShown =
        manager_flag("HideAllBannersWhenFullScreenAdShown");
    s.Advanced.OnlyHideTopBannersWhenAppOpenShown =
        manager_flag("OnlyHideTopBannersWhenAppOpenShown");
    s.CanShowAppOpen = manager_flag("CanShowAppOpen");
    s.CanShowAppOpenAtStartup = manager_flag("CanShowAppOpenAtStartup");
    read_units(json::required(j, "units", ""), "units", s);
    return c;
}

std::optional<Json> parse_file(const std::filesystem::path& file) {
    std::optional<std::string> text = json::read_file(file);
    if (!text) {
        engine::log_warning("ads: cannot read " + file.string() + "; no ad units");
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const std::exception& e) {
        engine::log_warning("ads: " + file.string() + " is not JSON (" + e.what() +
                            "); no ad units");
        return std::nullopt;
    }
}

AdContent load_content(const std::filesystem::path& file) {
    std::optional<Json> j = parse_file(file);
    if (!j) return {};
    try {
        return read_content(*j);
    } catch (const json::FormatError& e) {
        engine::log_warning("ads: " + file.string() + ": " + e.what() + "; no ad units");
        return {};
    }
}

// The height of the banner band at the top of the screen, in the canvas's 1920 × 1080 units: a
// standard banner, 50 of the ad screen's 450 units high.
constexpr float kBannerBand = 120;

// The loading panel: the banner backdrop, the full-screen backdrop, and the panel with its
// number and bar displays. All hidden until a countdown shows them.
void build_loading_panel(engine::Engine& e, engine::GameObject& owner, _loadingAdStuff& s) {
    const ui::UiMaker ui = ui_maker(e);
    ui::Canvas& canvas = ui.canvas("AdsCanvas", &owner);
    canvas.sort_order = kCanvasSortOrder;
    engine::GameObject& canvas_object = canvas.game_object();

    // The banner backdrop fills the band the banners show in, across the top of the screen,
    // and nothing more: below it the level goes on being seen.
    engine::GameObject& banners =
        ui.panel("BlackBackgroundImageForBanners", canvas_object, {0, 0, 0, 1});
    auto& band = *banners.get_component<ui::RectTransform>();
    band.anchor_min = {0, 1};
    band.pivot = {0.5f, 1};
    band.size_delta = {0, kBannerBand};
    banners.set_active(false);
    engine::GameObject& backdrop =
        ui.panel("_FullScreenBackGround", canvas_object, {0, 0, 0, 0.75f});
    backdrop.set_active(false);

    engine::GameObject& panel =
        ui.panel("_Timer_Panel", canvas_object, {0, 0}, {720, 360}, {0.12f, 0.14f, 0.2f, 0.95f});
    ui.text("Title", panel, {0, 110}, {680, 80}, "Loading ad...", 44);

    engine::GameObject& number = ui.element("LoadingType_Integer", panel, {0, -40}, {680, 160});
    ui::Text& display =
        ui.text("_CountdownDisplay", number, {0, 0}, {680, 160}, "", 110, {1, 0.85f, 0.3f, 1});

    engine::GameObject& bar_holder = ui.element("LoadingType_Bar", panel, {0, -40}, {600, 50});
    engine::GameObject& bar_object =
        ui.panel("Loading_Bar", bar_holder, {0, 0}, {600, 50}, {0.3f, 0.3f, 0.35f, 1});
    auto& bar = bar_object.add_component<ui::Slider>();
    bar.interactable = false;
    engine::GameObject& fill = ui.panel("Fill", bar_object, {1, 0.75f, 0.2f, 1});
    bar.fill_rect = fill.get_component<ui::RectTransform>();
    bar.set_value_without_notify(0);
    bar_holder.set_active(false);

    s._Timer_Panel = &panel;
    s._FullScreenBackGround = &backdrop;
    s._CountdownDisplay = &display;
    s.LoadingType_Integer = &number;
    s.LoadingType_Bar = &bar_holder;
    s.Loading_Bar = &bar;
    s.BlackBackgroundImageForBanners = &banners;
}

}  // namespace

std::filesystem::path ads_content_file() {
    return content_dir() / "ads" / "ads.json";
}

std::string ads_share_url(const std::filesystem::path& content) {
    std::optional<Json> j = parse_file(content);
    if (!j || !j->is_object() || !j->contains("share_url") || !(*j)["share_url"].is_string())
        return {};
    return (*j)["share_url"].get<std::string>();
}

AdsController& add_ad_services(engine::Engine& e, engine::GameObject& o,
                               const std::filesystem::path& content) {
    AdContent c = load_content(content);
    // The manager comes first so that the facade finds it built when both wake.
    auto& manager = o.add_component<AdmobManager>();
    manager._BannerAdUnit = c.settings._BannerAdUnit;
    manager._InterstitialAdUnit = c.settings._InterstitialAdUnit;
    manager._RewardedAdUnit = c.settings._RewardedAdUnit;
    manager._RewardedInterstitalAdUnit = c.settings._RewardedInterstitalAdUnit;
    manager._AppOpenAdUnit = c.settings._AppOpenAdUnit;
    manager._UseMediation = c.settings._UseMediation;
    manager._ExtraErrorLogs = c.settings._ExtraErrorLogs;
    manager.StopShowingAdsOnLowEndDevices = c.settings.StopShowingAdsOnLowEndDevices;
    manager.minRamSize_GB = c.settings.minRamSize_GB;
    manager.Advanced = c.settings.Advanced;
    manager.CanShowAppOpen = c.settings.CanShowAppOpen;
    manager.CanShowAppOpenAtStartup = c.settings.CanShowAppOpenAtStartup;

    auto& facade = o.add_component<AdsController>();
    facade.TestMode = c.TestMode;
    facade.DebugMode = c.DebugMode;
    facade.adPriority = c.adPriority;
    facade._admobManager = &manager;
    facade._LoadingAdStuff = c.loading;
    build_loading_panel(e, o, facade._LoadingAdStuff);

    o.add_component<FirebaseRemoteConfigHandler>();
    o.add_component<InAppReview>();
    o.add_component<MaxMediation>();
    o.add_component<MintegralRoas>();
    o.add_component<VideoNetManager>();
    o.add_component<GameAnalyticsInitializer>();
    o.add_component<InAppUpdate>();
    o.add_component<FirebaseMessagingHandler>();
    o.add_component<SolarEngineAnalytics>();
    return facade;
}

void build_plugin_holder(engine::Engine& e) {
    engine::GameObject& holder = e.create_object("PluginManager");
    holder.add_component<PluginManager>();
    const ui::UiMaker ui = ui_maker(e);
    ui::Canvas& canvas = ui.canvas("Canvas_Plugin", &holder);
    // The alert's canvas fits the screen's width: its dialog takes 80 % of it.
    canvas.screen_match = ui::ScreenMatch::match_width_or_height;
    canvas.match = 0;
    canvas.sort_order = kCanvasSortOrder + 1;
    engine::GameObject& canvas_object = canvas.game_object();
    auto& canvas_rect = *canvas_object.get_component<ui::RectTransform>();

    auto& alert = canvas_object.add_component<AlertMessage>();
    // The panel shades the screen and takes every tap; the frame behind the dialog is sized for
    // the widest message box (80 % of the canvas) and a few lines.
    engine::GameObject& panel = ui.panel("alertPanel", canvas_object, {0, 0, 0, 0.55f});
    ui.panel("Frame", panel, {0, 0}, {1640, 560}, {0.96f, 0.96f, 0.96f, 1});
    engine::GameObject& title_box =
        ui.panel("titleBox", panel, {0, 230}, {1640, 100}, ui_theme().dialog_button.face);
    ui::Text& title = ui.text("titleText", title_box, {0, 0}, {1600, 90}, "", 44);
    engine::GameObject& box = ui.element("dialogueBox", panel, {0, 20}, {1536, 200});
    // The message fills its box, which the alert sizes to the message.
    ui::Text& message = ui.stretched("messageText", box).add_component<ui::Text>();
    message.font_size = 40;
    message.alignment = ui::TextAnchor::middle_center;
    message.color = {0.1f, 0.1f, 0.1f, 1};
    message.raycast_target = false;
    auto button = [&](const char* name, Vec2 at) -> ui::Button& {
        return ui.button(name, panel, at, {300, 100}, name, ui_theme().dialog_button);
    };
    alert.alertPanel = &panel;
    alert.titleBoxRect = title_box.get_component<ui::RectTransform>();
    alert.titleText = &title;
    alert.dialogueBoxRect = box.get_component<ui::RectTransform>();
    alert.messageText = &message;
    alert.canvasRect = &canvas_rect;
    alert.yesButton = &button("Yes", {-200, -190});
    alert.noButton = &button("No", {200, -190});
    alert.okayButton = &button("OK", {0, -190});
    panel.set_active(false);
}

}  // namespace game
