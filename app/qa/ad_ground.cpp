/*
 * Builds a scene in which ad and alert requests can be fired by hand. The builder first sees that
 * an ad facade lives, then lays out the main panel, whose buttons call commands on its Testingads
 * component by class and command name. A side column holds buttons for GroundProbe, which passes
 * fixed texts and callbacks to the alert dialog, and for a share component. GroundProbe keeps no
 * state of its own: it looks up the dialog or the facade again on each call, and its callbacks
 * report to the log.
 */
#include "app/qa/ad_ground.h"

#include <array>

#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_maker.h"
#include "game/ads/AdsController.h"
#include "game/ads/AlertMessage.h"
#include "game/ads/AndroidShareURL.h"
#include "game/ads/RewardReadyCheck.h"
#include "game/ads/Testingads.h"
#include "game/ads/scene/ad_services.h"

namespace app {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

// What the scene's buttons and scenarios do beyond the test panel: the alert dialog's kinds (its
// operations take texts and callbacks), facade requests with both callbacks and with custom
// panel settings, and pausing game time around them.
class GroundProbe : public engine::Behaviour {
public:
    void Ok() { alert().ShowAlert_Ok("Saved", "Your bus is ready."); }
    void OkUntitled() { alert().ShowAlert_Ok("", "No title here."); }
    void OkBlankTitle() { alert().ShowAlert_Ok(" ", "A blank title keeps its box."); }
    void YesNo() {
        // Only the yes answer has a callback, so answering no logs nothing from here. The binding
        // is weak because the dialog does not belong to this probe and may still be open when the
        // probe is gone.
        alert().ShowAlert_YesNo("Quit?", "Do you want to leave the depot?",
                                game::weak_callback(*this, &GroundProbe::Answered), {});
    }
    void AutoHide(float seconds) {
        alert().ShowAlert_AutoHide("", "Passengers are waiting.", seconds);
    }
    void Answered() { engine::log_info("ground: yes answered"); }

    void Pause() { engine().time().set_time_scale(0); }
    // The earlier scale is not remembered: a scale of 0.5 before Pause comes back as 1.
    void Resume() { engine().time().set_time_scale(1); }
    void Rewarded() {
        // The order of the callbacks matters: reward first, failure second. Both only log, so the
        // log shows which way a request ended.
        facade().ShowRewardedAd_Admob(0, said("ground: rewarded"), said("ground: failed"));
    }
    void RewardedInterstitial() {
        facade().ShowRewardedInterstitialAd_Admob(0, said("ground: rewarded"),
                                                  said("ground: failed"));
    }
    void RewardedAll() {
        facade().ShowRewardedAd_All(0, said("ground: rewarded"), said("ground: failed"));
    }
    void RewardedLoading() {
        facade().ShowRewardedAd_Loading_Admob(0, said("ground: rewarded"), said("ground: failed"));
    }
    void RewardedLoadingAll() {
        facade().ShowRewardedAd_Loading_All(0, said("ground: rewarded"), said("ground: failed"));
    }
    // Bar display, show when loaded, no backdrop, game time left running.
    void InterstitialLoadingCustom() {
        facade().ShowInterstitialAd_Loading_Admob_Custom(0, true, true, false, false);
    }
    void InterstitialLoadingAllCustom() {
        // The first three flags are the reverse of those in InterstitialLoadingCustom; the fourth
        // is the same.
        facade().ShowInterstitialAd_Loading_All_Custom(0, false, false, true, false);
    }
    void MaxRewardedCustom() {
        // Only the reward has a callback here, so a failed request adds no "ground: failed" line.
        facade().ShowRewardedAd_Loading_Max_Custom(0, true, true, false, false,
                                                   said("ground: rewarded"), {});
    }
    void VideoNetCustom() {
        facade().ShowInterstitialAd_Loading_VideoNet_Custom(0, true, true, false, false);
    }

private:
    // Needs a living dialog, because the result is dereferenced straight away, and facade()
    // likewise needs a living facade. build_ad_ground sees to both before it returns.
    static game::AlertMessage& alert() { return *game::AlertMessage::Instance.get(); }
    static game::AdsController& facade() { return *game::AdsController::Instance.get(); }
    // The callback holds a Ref to the probe and its own copy of the line. An ad can finish after
    // the scene has gone; the Ref then tests false and nothing is logged. With a plain this the
    // lambda could not tell.
    game::AdCallback said(std::string line) {
        return [self = engine::Ref<GroundProbe>(this), line] {
            if (self) engine::log_info(line);
        };
    }
};

// Buttons and scenarios call the methods by these strings, so a renamed command must also be
// changed where build_ad_ground names it. Ok, OkUntitled, YesNo and AutoHide have buttons in the
// scene; the others are reached by name alone.
REGISTER_CLASS(GroundProbe, "GroundProbe") {
    b.command("Ok", &GroundProbe::Ok)
        .command("OkUntitled", &GroundProbe::OkUntitled)
        .command("OkBlankTitle", &GroundProbe::OkBlankTitle)
        .command("YesNo", &GroundProbe::YesNo)
        .command("AutoHide", &GroundProbe::AutoHide)
        .command("Pause", &GroundProbe::Pause)
        .command("Resume", &GroundProbe::Resume)
        .command("Rewarded", &GroundProbe::Rewarded)
        .command("RewardedInterstitial", &GroundProbe::RewardedInterstitial)
        .command("RewardedAll", &GroundProbe::RewardedAll)
        .command("RewardedLoading", &GroundProbe::RewardedLoading)
        .command("RewardedLoadingAll", &GroundProbe::RewardedLoadingAll)
        .command("InterstitialLoadingCustom", &GroundProbe::InterstitialLoadingCustom)
        .command("InterstitialLoadingAllCustom", &GroundProbe::InterstitialLoadingAllCustom)
        .command("MaxRewardedCustom", &GroundProbe::MaxRewardedCustom)
        .command("VideoNetCustom", &GroundProbe::VideoNetCustom);
}

// The test panel's look: small plain buttons on a canvas that fits the reference width.
const ui::Theme& test_panel_theme() {
    // Built on the first call by a lambda run in place. Later calls return the same object, which
    // lives until the program ends, so the returned reference does not dangle when a scene goes.
    static const ui::Theme theme = [] {
        ui::Theme t;
        t.match = 0;
        t.button.face = {0.2f, 0.35f, 0.6f, 1};
        t.button.caption_scale = 0;
        t.button.caption_max = 16;
        return t;
    }();
    return theme;
}

// The name serves twice, as the object's name and as its caption. A null cls gives a button
// without a listener, and command and arg then go unused. The target has to carry the component
// that cls names.
ui::Button& button(const ui::UiMaker& ui, engine::GameObject& parent, std::string name, Vec2 at,
                   engine::GameObject& target, const char* cls, const char* command,
                   engine::CommandArg arg = {}, Vec2 size = {230, 44}) {
    ui::Button& b = ui.button(name, parent, at, size, name);
    if (cls) b.add_persistent_listener(target, cls, command, std::move(arg));
    return b;
}

engine::CommandArg slot(int i) {
    engine::CommandArg a;
    a.kind = engine::ArgKind::integer;
    a.integer = i;
    return a;
}

// Both members point to string literals, which live for the whole run and let the tables below be
// constexpr.
struct Entry {
    const char* label;
    const char* command;
};

// The panel object carries Testingads and is both the parent of the buttons and their target.
// Blocks are stacked by falling y: texts at 460 and 410, operations from 340, banner rows from 30,
// switches from -170. A block that gains a row must stay clear of the next one.
engine::GameObject& build_test_panel(const ui::UiMaker& ui, engine::GameObject& canvas) {
    engine::GameObject& panel_object =
        ui.panel("TestPanel", canvas, {-300, 0}, {1200, 1000}, {0.1f, 0.1f, 0.12f, 0.9f});
    auto& panel = panel_object.add_component<game::Testingads>();
    panel.adstext = &ui.text("adstext", panel_object, {0, 460}, {1100, 50}, "", 28);
    panel.service_state = &ui.text("ServiceState", panel_object, {0, 410}, {1100, 40}, "", 20);

    // The size must match the number of entries. A larger one would still compile and leave null
    // labels at the end, which button() cannot turn into a name.
    constexpr std::array<Entry, 17> kOperations = {{
        {"Interstitial", "ShowInterStitial_Admob"},
        {"Interstitial loading", "ShowInterStitialLoading_Admob"},
        {"Rewarded", "ShowRewarded_Admob"},
        {"Rewarded loading", "ShowRewardedLoading_Admob"},
        {"Rewarded interstitial", "ShowRewardedInterstitial_Admob"},
        {"Rewarded inter. loading", "ShowRewardedInterstitialLoading_Admob"},
        {"Interstitial all", "ShowInterStitial_All"},
        {"Interstitial all loading", "ShowInterStitial_Loading_All"},
        {"Rewarded all", "ShowRewarded_All"},
        {"Rewarded all loading", "ShowRewardedAd_Loading_All"},
        {"Hide all banners", "HideBanner_All"},
        {"MAX interstitial", "ShowInterStitial_MAX"},
        {"MAX interstitial loading", "ShowInterStitial_Loading_MAX"},
        {"MAX rewarded", "ShowRewarded_MAX"},
        {"MAX rewarded loading", "ShowRewardedLoading_Max"},
        {"MAX debugger", "ShowDebugger_Max"},
        {"REWARD", "REWARD"},
    }};
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        // Four columns 300 apart, with integer division giving the row. Entry 5 is column 1, row
        // 1, at x -150, y 284; the last, entry 16, opens row 4 at x -450, y 116.
        Vec2 at{-450 + float(i % 4) * 300, 340 - float(i / 4) * 56};
        button(ui, panel_object, kOperations[i].label, at, panel_object, "Testingads",
               kOperations[i].command);
    }
    constexpr std::array<Entry, 5> kBannerOps = {{
        {"Show banner ", "ShowBanner_Admob"},
        {"Hide banner ", "HideBanner_Admob"},
        {"Destroy banner ", "DestroyBanner_Admob"},
        {"MAX show banner ", "ShowBanner_MAX"},
        {"MAX hide banner ", "HideBanner_MAX"},
    }};
    for (int s = 0; s < 3; ++s)
        for (std::size_t k = 0; k < kBannerOps.size(); ++k) {
            // Rows are banner slots and columns are operations. With s = 2 and k = 4 the button is
            // at x 480, y -82, reads "MAX hide banner 2" and passes 2 to its command.
            Vec2 at{-480 + float(k) * 240, 30 - float(s) * 56};
            button(ui, panel_object, kBannerOps[k].label + std::to_string(s), at, panel_object,
                   "Testingads", kBannerOps[k].command, slot(s), {230, 44});
        }
    constexpr std::array<Entry, 12> kSwitches = {{
        {"Fill on", "FillOn"},
        {"Fill off", "FillOff"},
        {"Load errors", "LoadErrors"},
        {"Neither ad nor error", "LoadNeither"},
        {"Unshowable", "ToggleUnshowable"},
        {"Open fails", "ToggleOpenFailure"},
        {"Paid without value", "TogglePaidWithoutValue"},
        {"Expire loaded ads", "ExpireLoadedAds"},
        {"Privacy options", "PrivacyOptions"},
        {"Reset consent", "ResetConsent"},
        {"App to background", "AppBackground"},
        {"App to foreground", "AppForeground"},
    }};
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        Vec2 at{-450 + float(i % 4) * 300, -170 - float(i / 4) * 56};
        // Recoloured once built, because the theme holds a single face colour for all buttons. The
        // chain relies on an Image on the button's own object.
        button(ui, panel_object, kSwitches[i].label, at, panel_object, "Testingads",
               kSwitches[i].command)
            .game_object()
            .get_component<ui::Image>()
            ->color = {0.5f, 0.3f, 0.15f, 1};
    }
    return panel_object;
}

void build_ad_ground(engine::Engine& e) {
    // The ad services may already live from an earlier scene, and building them again would give a
    // second set.
    if (!game::AdsController::Instance.get()) {
        engine::GameObject& services = e.create_object("Services");
        game::add_ad_services(e, services);
    }
    const ui::UiMaker ui{e, test_panel_theme()};
    engine::GameObject& canvas = ui.canvas("Canvas").game_object();
    engine::GameObject& panel = build_test_panel(ui, canvas);

    engine::GameObject& side = ui.element("Side", canvas, {660, 0}, {500, 1000});
    side.add_component<GroundProbe>();
    constexpr std::array<Entry, 3> kAlerts = {
        {{"Alert OK", "Ok"}, {"Alert untitled", "OkUntitled"}, {"Alert yes/no", "YesNo"}}};
    // The entries get y 400, 340 and 280, and the auto-hide button continues the step at 220, so a
    // fourth entry would land on top of it.
    for (std::size_t i = 0; i < kAlerts.size(); ++i)
        button(ui, side, kAlerts[i].label, {0, 400 - float(i) * 60}, side, "GroundProbe",
               kAlerts[i].command);
    // AutoHide takes a float, so the argument is of kind real, unlike the integer slots.
    engine::CommandArg three;
    three.kind = engine::ArgKind::real;
    three.real = 3;
    button(ui, side, "Alert auto-hide", {0, 220}, side, "GroundProbe", "AutoHide", three);

    // Sits in the side column but targets the panel, since Testingads is there. The ready check
    // goes on the button's own object instead.
    ui::Button& watch = button(ui, side, "Watch for reward", {0, 100}, panel, "Testingads",
                               "ShowRewarded_Admob", {}, {300, 60});
    auto& check = watch.game_object().add_component<game::RewardReadyCheck>();
    check.RecheckTime = 1;

    auto& share = side.add_component<game::AndroidShareURL>();
    share.appUrl = game::ads_share_url();
    button(ui, side, "Share", {0, 20}, side, "AndroidShareURL", "ShareAppURL");

    // Can come last, because GroundProbe asks for the dialog only when a command runs.
    if (!game::AlertMessage::Instance.get()) game::build_plugin_holder(e);
}

}  // namespace

void register_ad_ground(engine::SceneCatalog& catalog) {
    catalog.add({"AdGround"}, -1, build_ad_ground);
}

namespace {
// Constructed during static initialisation, so the scene is registered without a call from other
// code.
const SceneRegistration ad_ground_registration(register_ad_ground);
}  // namespace

}  // namespace app
