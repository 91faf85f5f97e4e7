#include "game/ads/scene/ad_services.h"

#include <array>

#include "engine/ui/rect_transform.h"
#include "game/ads/AdsController.h"
#include "game/ads/AlertMessage.h"
#include "game/ads/FirebaseRemoteConfigHandler.h"
#include "game/ads/InAppReview.h"
#include "game/ads/PluginManager.h"
#include "game/ads/ServicePlaceholders.h"
#include "game/common/ui_theme.h"

namespace game {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

// Above the game's screens, below the advertising service's own screen.
constexpr int kCanvasSortOrder = 30000;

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

std::string ads_share_url(const std::filesystem::path& content) {
    return load_ad_content(content).share_url;
}

AdsController& add_ad_services(engine::Engine& e, engine::GameObject& o,
                               const std::filesystem::path& content) {
    AdContent c = load_ad_content(content);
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
