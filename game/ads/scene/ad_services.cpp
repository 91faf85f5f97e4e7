#include "game/ads/scene/ad_services.h"

#include <array>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/AdsController.h"
#include "game/ads/AlertMessage.h"
#include "game/ads/FirebaseRemoteConfigHandler.h"
#include "game/ads/InAppReview.h"
#include "game/ads/PluginManager.h"
#include "game/ads/ServicePlaceholders.h"

namespace game {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

// Above the game's screens, below the advertising service's own screen.
constexpr int kCanvasSortOrder = 30000;

engine::GameObject& element(engine::Engine& e, std::string name, engine::GameObject& parent,
                            Vec2 at, Vec2 size) {
    engine::GameObject& o = e.create_object(std::move(name), &parent);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchored_position = at;
    rt.size_delta = size;
    return o;
}

// The height of the banner band at the top of the screen, in the canvas's 1920 × 1080 units: a
// standard banner, 50 of the ad screen's 450 units high.
constexpr float kBannerBand = 120;

engine::GameObject& stretched(engine::Engine& e, std::string name, engine::GameObject& parent,
                              engine::Color color) {
    engine::GameObject& o = e.create_object(std::move(name), &parent);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 1};
    rt.size_delta = {0, 0};
    o.add_component<ui::Image>().color = color;
    return o;
}

// The loading panel: the banner backdrop, the full-screen backdrop, and the panel with its
// number and bar displays. All hidden until a countdown shows them.
void build_loading_panel(engine::Engine& e, engine::GameObject& owner, _loadingAdStuff& s) {
    engine::GameObject& canvas_object = e.create_object("AdsCanvas", &owner);
    auto& canvas = canvas_object.add_component<ui::Canvas>();
    canvas.sort_order = kCanvasSortOrder;
    canvas.screen_match = ui::ScreenMatch::expand;
    canvas_object.add_component<ui::RectTransform>();

    // The banner backdrop fills the band the banners show in, across the top of the screen,
    // and nothing more: below it the level goes on being seen.
    engine::GameObject& banners =
        stretched(e, "BlackBackgroundImageForBanners", canvas_object, {0, 0, 0, 1});
    auto& band = *banners.get_component<ui::RectTransform>();
    band.anchor_min = {0, 1};
    band.pivot = {0.5f, 1};
    band.size_delta = {0, kBannerBand};
    banners.set_active(false);
    engine::GameObject& backdrop =
        stretched(e, "_FullScreenBackGround", canvas_object, {0, 0, 0, 0.75f});
    backdrop.set_active(false);

    engine::GameObject& panel = element(e, "_Timer_Panel", canvas_object, {0, 0}, {720, 360});
    panel.add_component<ui::Image>().color = {0.12f, 0.14f, 0.2f, 0.95f};
    auto& title = element(e, "Title", panel, {0, 110}, {680, 80}).add_component<ui::Text>();
    title.text = "Loading ad...";
    title.font_size = 44;
    title.alignment = ui::TextAnchor::middle_center;
    title.color = {1, 1, 1, 1};
    title.raycast_target = false;

    engine::GameObject& number = element(e, "LoadingType_Integer", panel, {0, -40}, {680, 160});
    auto& display =
        element(e, "_CountdownDisplay", number, {0, 0}, {680, 160}).add_component<ui::Text>();
    display.font_size = 110;
    display.alignment = ui::TextAnchor::middle_center;
    display.color = {1, 0.85f, 0.3f, 1};
    display.raycast_target = false;

    engine::GameObject& bar_holder = element(e, "LoadingType_Bar", panel, {0, -40}, {600, 50});
    engine::GameObject& bar_object = element(e, "Loading_Bar", bar_holder, {0, 0}, {600, 50});
    bar_object.add_component<ui::Image>().color = {0.3f, 0.3f, 0.35f, 1};
    auto& bar = bar_object.add_component<ui::Slider>();
    bar.interactable = false;
    engine::GameObject& fill = stretched(e, "Fill", bar_object, {1, 0.75f, 0.2f, 1});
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
    engine::GameObject& canvas_object = e.create_object("Canvas_Plugin", &holder);
    auto& canvas = canvas_object.add_component<ui::Canvas>();
    canvas.sort_order = kCanvasSortOrder + 1;
    auto& canvas_rect = canvas_object.add_component<ui::RectTransform>();

    auto& alert = canvas_object.add_component<AlertMessage>();
    // The panel shades the screen and takes every tap; the frame behind the dialog is sized for
    // the widest message box (80 % of the canvas) and a few lines.
    engine::GameObject& panel = stretched(e, "alertPanel", canvas_object, {0, 0, 0, 0.55f});
    engine::GameObject& frame = element(e, "Frame", panel, {0, 0}, {1640, 560});
    frame.add_component<ui::Image>().color = {0.96f, 0.96f, 0.96f, 1};
    engine::GameObject& title_box = element(e, "titleBox", panel, {0, 230}, {1640, 100});
    title_box.add_component<ui::Image>().color = {0.16f, 0.36f, 0.75f, 1};
    auto& title = element(e, "titleText", title_box, {0, 0}, {1600, 90}).add_component<ui::Text>();
    title.font_size = 44;
    title.alignment = ui::TextAnchor::middle_center;
    title.color = {1, 1, 1, 1};
    title.raycast_target = false;
    engine::GameObject& box = element(e, "dialogueBox", panel, {0, 20}, {1536, 200});
    engine::GameObject& message_object = e.create_object("messageText", &box);
    auto& message_rect = message_object.add_component<ui::RectTransform>();
    message_rect.anchor_min = {0, 0};
    message_rect.anchor_max = {1, 1};
    message_rect.size_delta = {0, 0};
    auto& message = message_object.add_component<ui::Text>();
    message.font_size = 40;
    message.alignment = ui::TextAnchor::middle_center;
    message.color = {0.1f, 0.1f, 0.1f, 1};
    message.raycast_target = false;
    auto button = [&](const char* name, Vec2 at) -> ui::Button& {
        engine::GameObject& b = element(e, name, panel, at, {300, 100});
        b.add_component<ui::Image>().color = {0.16f, 0.36f, 0.75f, 1};
        auto& label = element(e, "Label", b, {0, 0}, {300, 100}).add_component<ui::Text>();
        label.text = name;
        label.font_size = 40;
        label.alignment = ui::TextAnchor::middle_center;
        label.color = {1, 1, 1, 1};
        label.raycast_target = false;
        return b.add_component<ui::Button>();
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
