// The ad test panel: a button for every facade operation the game and its testers use, banner
// slots 0 to 2, and switches that change how the local advertising service answers (fill, load
// errors, unshowable ads, failures to open, paid events without a value), so each path can be
// played by hand. Two seconds after it starts, `adstext` says whether test mode is on.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class Testingads : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> adstext;
    // The switches' state, shown on their labels.
    engine::Ref<engine::ui::Text> service_state;
    // For looking at the ads by hand or in screenshots: panel commands run by themselves
    // `demo_after` real seconds after the start, separated by ';', each with an optional whole
    // number ("ShowBanner_Admob 1;ShowInterStitial_Admob"); "wait SECONDS" waits in between.
    // Usually given with --set.
    std::string demo;
    float demo_after = 3;

    void awake() override;
    void start() override;
    engine::Sequence ShowTestMode();
    engine::Sequence RunDemo();

    void ShowBanner_Admob(int index);
    void HideBanner_Admob(int index);
    void DestroyBanner_Admob(int index);
    void HideBanner_All();
    void ShowInterStitial_Admob();
    void ShowInterStitialLoading_Admob();
    void ShowRewarded_Admob();
    void ShowRewardedLoading_Admob();
    void ShowRewardedInterstitial_Admob();
    void ShowRewardedInterstitialLoading_Admob();
    void ShowInterStitial_All();
    void ShowInterStitial_Loading_All();
    void ShowRewarded_All();
    void ShowRewardedAd_Loading_All();
    void ShowBanner_MAX(int index);
    void HideBanner_MAX(int index);
    void ShowInterStitial_MAX();
    void ShowInterStitial_Loading_MAX();
    void ShowRewarded_MAX();
    void ShowRewardedLoading_Max();
    void ShowDebugger_Max();
    void REWARD();

    // Service switches (QA only).
    void FillOn();
    void FillOff();
    void LoadErrors();
    void LoadNeither();
    void ToggleUnshowable();
    void ToggleOpenFailure();
    void TogglePaidWithoutValue();
    void ExpireLoadedAds();
    // The application leaves the foreground and comes back, as a phone's home button does.
    void AppBackground();
    void AppForeground();
    void PrivacyOptions();
    void ResetConsent();

private:
    void show_service_state();
};

}  // namespace game
