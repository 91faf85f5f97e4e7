/*
 * Drives the ad facade and the local advertising service from panel buttons or from a script in
 * the demo field. Presets are written at awake; start then launches the delayed test mode label,
 * the optional demo and the first state label. Ad commands go through the facade and do nothing
 * while it is absent, whereas the load and failure switches write into the AdService settings and
 * refresh the label. The demo calls commands by their registered names, so the registration at the
 * end decides what a script can use.
 */
#include "game/ads/Testingads.h"

#include <cstdlib>
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

#include "game/ads/AdsController.h"
#include "game/ads/ad_presets.h"

namespace game {

namespace {

using kit::ads::FormatSettings;
using kit::ads::LoadOutcome;

// Being scaled, this wait follows the game's time scale, unlike the real-time waits of RunDemo.
constexpr double kTestModeDelay = 2;  // scaled seconds

// Fetched at each use and not kept, so a facade that comes or goes between two calls is noticed.
// The result may be null.
AdsController* facade() {
    return AdsController::Instance.get().get();
}

}  // namespace

void Testingads::awake() {
    // Must come before start, which reads demo, so that a preset for demo or demo_after still
    // takes effect.
    apply_field_presets(*this, "Testingads");
}

void Testingads::start() {
    start_sequence("ShowTestMode");
    if (!demo.empty()) start_sequence("RunDemo");
    show_service_state();
}

// Takes entries off the front of demo until nothing is left. With "ShowBanner_Admob 1;wait 2" it
// first invokes ShowBanner_Admob with the integer 1, then pauses for two real seconds. The views
// point into demo itself, so the string must not change while the sequence runs.
engine::Sequence Testingads::RunDemo() {
    co_await engine::wait_real_seconds(demo_after);
    std::string_view rest = demo;
    while (!rest.empty()) {
        // Without a further ';' find gives npos and substr takes all that remains, so the last
        // entry needs no separator.
        std::string_view entry = rest.substr(0, rest.find(';'));
        // Steps over the ';' as well. When the entry reached the end of the text, the empty view
        // ends the loop.
        rest = entry.size() < rest.size() ? rest.substr(entry.size() + 1) : std::string_view{};
        // The name ends at the first space, so an entry must follow its ';' directly: a leading
        // space would give an empty name.
        std::string_view name = entry.substr(0, entry.find(' '));
        if (name == "wait") {
            // What follows "wait" still has its leading space, which atof skips. Fractions work
            // here, and a bare "wait" gives 0 seconds.
            co_await engine::wait_real_seconds(std::atof(std::string(entry.substr(4)).c_str()));
            continue;
        }
        engine::CommandArg arg;
        // True only when a space follows the name. "ShowBanner_Admob" has 16 characters, so its
        // number is read from position 17; an entry without a number passes the default argument.
        if (name.size() < entry.size()) {
            arg.kind = engine::ArgKind::integer;
            arg.integer = std::atoi(std::string(entry.substr(name.size() + 1)).c_str());
        }
        std::string error = engine::invoke_command(*this, name, arg);
        // A failing command costs one warning, and the demo goes on with the next entry.
        if (!error.empty()) engine::log_warning("Testingads demo: " + error);
    }
}

engine::Sequence Testingads::ShowTestMode() {
    co_await engine::wait_seconds(kTestModeDelay);
    // Fetched after the wait, so TestMode is read as it stands then. With no facade the label
    // keeps its text.
    AdsController* f = facade();
    if (adstext && f) adstext->text = f->TestMode ? "TestMode is ON" : "TestMode is OFF";
}

// Handed to the rewarded calls below as their reward callback, so the log line shows that a reward
// was granted. It is also a command of its own.
void Testingads::REWARD() {
    engine::log_info("REWARDED");
}

void Testingads::ShowBanner_Admob(int index) {
    if (auto* f = facade()) f->ShowBannerAd_Admob(index);
}
void Testingads::HideBanner_Admob(int index) {
    // Goes past the facade to its manager, so _admobManager must be set whenever a facade is
    // published.
    if (auto* f = facade()) f->_admobManager->Hide_BannerAd(index);
}
void Testingads::DestroyBanner_Admob(int index) {
    if (auto* f = facade()) f->_admobManager->Destroy_BannerAd(index);
}
void Testingads::HideBanner_All() {
    if (auto* f = facade()) {
        f->HideAllBanners_Admob();
        f->HideAllBanners_Max();
    }
}
void Testingads::ShowInterStitial_Admob() {
    // The full-screen commands use slot 0; only the banner commands take a slot from the caller.
    if (auto* f = facade()) f->ShowInterstitialAd_Admob(0);
}
void Testingads::ShowInterStitialLoading_Admob() {
    if (auto* f = facade()) f->ShowInterstitialAd_Loading_Admob(0);
}
void Testingads::ShowRewarded_Admob() {
    if (auto* f = facade()) f->ShowRewardedAd_Admob(0, weak_callback(*this, &Testingads::REWARD));
}
void Testingads::ShowRewardedLoading_Admob() {
    if (auto* f = facade())
        f->ShowRewardedAd_Loading_Admob(0, weak_callback(*this, &Testingads::REWARD));
}
void Testingads::ShowRewardedInterstitial_Admob() {
    if (auto* f = facade())
        f->ShowRewardedInterstitialAd_Admob(0, weak_callback(*this, &Testingads::REWARD));
}
void Testingads::ShowRewardedInterstitialLoading_Admob() {
    if (auto* f = facade())
        f->ShowRewardedInterstitialAd_Loading_Admob(0, weak_callback(*this, &Testingads::REWARD));
}
void Testingads::ShowInterStitial_All() {
    if (auto* f = facade()) f->ShowInterstitialAd_All(0);
}
void Testingads::ShowInterStitial_Loading_All() {
    if (auto* f = facade()) f->ShowInterstitialAd_Loading_All(0);
}
void Testingads::ShowRewarded_All() {
    // The _All rewarded calls take one more argument than the single-network ones; it is left
    // empty here.
    if (auto* f = facade()) f->ShowRewardedAd_All(0, weak_callback(*this, &Testingads::REWARD), {});
}
void Testingads::ShowRewardedAd_Loading_All() {
    if (auto* f = facade())
        f->ShowRewardedAd_Loading_All(0, weak_callback(*this, &Testingads::REWARD), {});
}
void Testingads::ShowBanner_MAX(int index) {
    if (auto* f = facade()) f->ShowBannerAd_Max(index);
}
void Testingads::HideBanner_MAX(int index) {
    if (auto* f = facade()) f->HideBannerAd_Max(index);
}
void Testingads::ShowInterStitial_MAX() {
    if (auto* f = facade()) f->ShowInterstitialAd_Max(0);
}
void Testingads::ShowInterStitial_Loading_MAX() {
    if (auto* f = facade()) f->ShowInterstitialAd_Loading_Max(0);
}
void Testingads::ShowRewarded_MAX() {
    if (auto* f = facade()) f->ShowRewardedAd_Max(0, weak_callback(*this, &Testingads::REWARD));
}
void Testingads::ShowRewardedLoading_Max() {
    if (auto* f = facade())
        f->ShowRewardedAd_Loading_Max(0, weak_callback(*this, &Testingads::REWARD));
}
// Empty, yet registered below, so a button or demo entry that names it finds a command that does
// nothing.
void Testingads::ShowDebugger_Max() {}

// ------------------------------------------------------------------ service switches

void Testingads::FillOn() {
    // The settings belong to the AdService system, not to this panel, so a switch reaches
    // everything that uses the service. The loop variable must be a reference, or only copies
    // would change.
    for (FormatSettings& f : engine().system<kit::ads::AdService>().settings().formats)
        f.outcome = LoadOutcome::fill;
    show_service_state();
}
void Testingads::FillOff() {
    for (FormatSettings& f : engine().system<kit::ads::AdService>().settings().formats)
        f.outcome = LoadOutcome::no_fill;
    show_service_state();
}
void Testingads::LoadErrors() {
    for (FormatSettings& f : engine().system<kit::ads::AdService>().settings().formats) {
        f.outcome = LoadOutcome::error;
        // The other load switches change the outcome alone, so this message stays in the settings
        // after them.
        f.error_message = "Network error.";
    }
    show_service_state();
}
void Testingads::LoadNeither() {
    for (FormatSettings& f : engine().system<kit::ads::AdService>().settings().formats)
        f.outcome = LoadOutcome::neither;
    show_service_state();
}
void Testingads::ToggleUnshowable() {
    auto& formats = engine().system<kit::ads::AdService>().settings().formats;
    // Entry 1 stands for all: its opposite is written to every format, so mixed settings become
    // uniform after one press. If entry 1 is off and entry 2 is on, both end up on. At least two
    // formats must exist.
    bool on = !formats[1].unshowable;
    for (FormatSettings& f : formats) f.unshowable = on;
    show_service_state();
}
void Testingads::ToggleOpenFailure() {
    auto& formats = engine().system<kit::ads::AdService>().settings().formats;
    // The message doubles as the flag: having one means that opening fails. Turning the switch off
    // therefore resets it, since an empty text would still count as on.
    bool on = !formats[1].open_failure;
    for (FormatSettings& f : formats) {
        if (on)
            f.open_failure = "The ad could not be shown.";
        else
            f.open_failure.reset();
    }
    show_service_state();
}
void Testingads::TogglePaidWithoutValue() {
    auto& formats = engine().system<kit::ads::AdService>().settings().formats;
    // Any report other than no_value becomes no_value; only no_value goes back to value.
    auto next = formats[1].paid == kit::ads::PaidReport::no_value ? kit::ads::PaidReport::value
                                                                  : kit::ads::PaidReport::no_value;
    for (FormatSettings& f : formats) f.paid = next;
    show_service_state();
}
void Testingads::ExpireLoadedAds() {
    // Acts on the ads loaded at this moment and leaves the settings alone, so the label needs no
    // refresh.
    for (const auto& ad : engine().system<kit::ads::AdService>().loaded_ads()) ad->expire();
}
void Testingads::AppBackground() {
    // Tells the whole engine, not just the ad code; AppForeground sends the matching false.
    engine().application_pause(true);
}
void Testingads::AppForeground() {
    engine().application_pause(false);
}
void Testingads::PrivacyOptions() {
    if (auto* f = facade()) f->_admobManager->OpenPrivacyOptions();
}
void Testingads::ResetConsent() {
    if (auto* f = facade()) f->_admobManager->ResetConsentInformation();
}

// Reads the interstitial settings as a sample for all formats, which holds as long as the switches
// write the same state to each. No fill together with unshowable ads reads "Loads: no fill,
// unshowable". Without a label it does nothing.
void Testingads::show_service_state() {
    if (!service_state) return;
    const auto& s =
        engine().system<kit::ads::AdService>().settings().of(kit::ads::AdFormat::interstitial);
    const char* outcome = s.outcome == LoadOutcome::fill      ? "fill"
                          : s.outcome == LoadOutcome::no_fill ? "no fill"
                          : s.outcome == LoadOutcome::error   ? "load error"
                                                              : "neither";
    service_state->text = std::string("Loads: ") + outcome + (s.unshowable ? ", unshowable" : "") +
                          (s.open_failure ? ", open fails" : "") +
                          (s.paid == kit::ads::PaidReport::no_value ? ", paid without value" : "");
}

// Demo entries are looked up by these command strings, so a new panel method cannot be scripted
// until it is added here, and renaming a string breaks the scripts that use it.
REGISTER_CLASS(Testingads, "Testingads") {
    b.field("adstext", &Testingads::adstext)
        .field("service_state", &Testingads::service_state)
        .field("demo", &Testingads::demo)
        .field("demo_after", &Testingads::demo_after);
    b.sequence("ShowTestMode", &Testingads::ShowTestMode).sequence("RunDemo", &Testingads::RunDemo);
    b.command("ShowBanner_Admob", &Testingads::ShowBanner_Admob)
        .command("HideBanner_Admob", &Testingads::HideBanner_Admob)
        .command("DestroyBanner_Admob", &Testingads::DestroyBanner_Admob)
        .command("HideBanner_All", &Testingads::HideBanner_All)
        .command("ShowInterStitial_Admob", &Testingads::ShowInterStitial_Admob)
        .command("ShowInterStitialLoading_Admob", &Testingads::ShowInterStitialLoading_Admob)
        .command("ShowRewarded_Admob", &Testingads::ShowRewarded_Admob)
        .command("ShowRewardedLoading_Admob", &Testingads::ShowRewardedLoading_Admob)
        .command("ShowRewardedInterstitial_Admob", &Testingads::ShowRewardedInterstitial_Admob)
        .command("ShowRewardedInterstitialLoading_Admob",
                 &Testingads::ShowRewardedInterstitialLoading_Admob)
        .command("ShowInterStitial_All", &Testingads::ShowInterStitial_All)
        .command("ShowInterStitial_Loading_All", &Testingads::ShowInterStitial_Loading_All)
        .command("ShowRewarded_All", &Testingads::ShowRewarded_All)
        .command("ShowRewardedAd_Loading_All", &Testingads::ShowRewardedAd_Loading_All)
        .command("ShowBanner_MAX", &Testingads::ShowBanner_MAX)
        .command("HideBanner_MAX", &Testingads::HideBanner_MAX)
        .command("ShowInterStitial_MAX", &Testingads::ShowInterStitial_MAX)
        .command("ShowInterStitial_Loading_MAX", &Testingads::ShowInterStitial_Loading_MAX)
        .command("ShowRewarded_MAX", &Testingads::ShowRewarded_MAX)
        .command("ShowRewardedLoading_Max", &Testingads::ShowRewardedLoading_Max)
        .command("ShowDebugger_Max", &Testingads::ShowDebugger_Max)
        .command("REWARD", &Testingads::REWARD)
        .command("FillOn", &Testingads::FillOn)
        .command("FillOff", &Testingads::FillOff)
        .command("LoadErrors", &Testingads::LoadErrors)
        .command("LoadNeither", &Testingads::LoadNeither)
        .command("ToggleUnshowable", &Testingads::ToggleUnshowable)
        .command("ToggleOpenFailure", &Testingads::ToggleOpenFailure)
        .command("TogglePaidWithoutValue", &Testingads::TogglePaidWithoutValue)
        .command("ExpireLoadedAds", &Testingads::ExpireLoadedAds)
        .command("AppBackground", &Testingads::AppBackground)
        .command("AppForeground", &Testingads::AppForeground)
        .command("PrivacyOptions", &Testingads::PrivacyOptions)
        .command("ResetConsent", &Testingads::ResetConsent);
}

}  // namespace game
