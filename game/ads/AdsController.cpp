// The facade's lifecycle, banners, the at-once shows with the rewarded fall-back, the priority
// walks, the banner backdrop around full-screen ads, the test helpers and the registry entry.
#include "game/ads/AdsController.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_presets.h"
#include "kit/analytics/debug_logging.h"

namespace game {

// Game code and registered commands reach the advertising manager through one shared facade, which
// forwards each AdMob request to _admobManager after checking which ad is present. The manager's
// shown and closed events come back through the subscriptions made in on_enable() and drive the
// banners and the backdrop behind them. _LoadingAdStuff holds the display options in force, while
// four saved defaults, taken in awake(), let a show undo earlier custom values. awake() must
// therefore run before any show, and _admobManager must be set for the direct AdMob calls.
void _loadingAdStuff::describe(engine::RecordBuilder<_loadingAdStuff>& r) {
    r.field("ShowLoadingBar", &_loadingAdStuff::ShowLoadingBar)
        .field("ShowWhenLoaded", &_loadingAdStuff::ShowWhenLoaded)
        .field("ShowBackground", &_loadingAdStuff::ShowBackground)
        .field("PauseTimeScale", &_loadingAdStuff::PauseTimeScale)
        .field("_CountdownTime", &_loadingAdStuff::_CountdownTime)
        .field("_Timer_Panel", &_loadingAdStuff::_Timer_Panel)
        .field("_FullScreenBackGround", &_loadingAdStuff::_FullScreenBackGround)
        .field("_CountdownDisplay", &_loadingAdStuff::_CountdownDisplay)
        .field("LoadingType_Integer", &_loadingAdStuff::LoadingType_Integer)
        .field("LoadingType_Bar", &_loadingAdStuff::LoadingType_Bar)
        .field("Loading_Bar", &_loadingAdStuff::Loading_Bar)
        .field("BlackBackgroundImageForBanners", &_loadingAdStuff::BlackBackgroundImageForBanners);
}

void AdsController::PrintStatus(const std::string& _string, bool) const {
    if (DebugMode) engine::log_info("###AdsController### " + _string);
}

// ------------------------------------------------------------------ lifecycle

void AdsController::awake() {
    // The first facade to wake stays. A later one, for instance from a newly loaded scene,
    // destroys its whole game object and returns before it touches the shared pointers, the
    // logging hook or the manager.
    if (Instance.get() && Instance.get() != this) {
        engine().destroy(game_object());
        return;
    }
    apply_field_presets(*this, "AdsController");
    // Both pointers are set together: Instance gives the concrete type and AdFacade::Instance the
    // interface. on_destroy() takes them down again.
    Instance = this;
    AdFacade::Instance = this;
    // Only a root object is marked to survive scene loads; a facade placed under a parent lives as
    // long as that parent does.
    if (!game_object().transform().parent()) engine().dont_destroy_on_load(game_object());
    // The analytics components write their status lines while this facade is in debug mode.
    kit::debug_logging_enabled = std::function<bool()>([] {
        // The lookup runs on each query and captures nothing. A change of DebugMode therefore
        // takes effect at once, and after the facade is gone the answer is simply false.
        AdsController* facade = Instance.get().get();
        return facade && facade->DebugMode;
    });
    // The flag is copied once, here, and the manager uses it in StartStuff() to choose between
    // test and configured ids. Changing TestMode later does not change the ids already built.
    if (_admobManager) _admobManager->_TestMode = TestMode;
    // The defaults are taken after the presets have been applied, so they hold the configured
    // values. Taken any earlier, SetDefaultLoadingValues() would bring back values from before the
    // presets.
    ShowLoadingBar_Defualt = _LoadingAdStuff.ShowLoadingBar;
    ShowWhenLoaded_Defualt = _LoadingAdStuff.ShowWhenLoaded;
    ShowBackground_Defualt = _LoadingAdStuff.ShowBackground;
    PauseTimeScale_Defualt = _LoadingAdStuff.PauseTimeScale;
}

void AdsController::on_enable() {
    if (!_admobManager) return;
    engine::Ref<AdsController> self(this);
    // When a full-screen ad appears, the active banners go away and the backdrop comes up; the
    // close event below undoes both. The handlers go through a Ref, so an event that outlives the
    // facade is ignored.
    shown_subscription_ = _admobManager->FullScreenAd_Shown.add([self] {
        if (AdsController* f = self.get()) f->HideActiveBanners_All();
    });
    closed_subscription_ = _admobManager->FullScreenAd_Closed.add([self] {
        if (AdsController* f = self.get()) f->ShowActiveBanners_All();
    });
}

// The two stored subscriptions are removed, so switching the facade off and on again does not
// leave a second pair of handlers behind.
void AdsController::on_disable() {
    if (!_admobManager) return;
    _admobManager->FullScreenAd_Shown.remove(shown_subscription_);
    _admobManager->FullScreenAd_Closed.remove(closed_subscription_);
}

void AdsController::start() {
    if (_LoadingAdStuff._Timer_Panel) _LoadingAdStuff._Timer_Panel->set_active(false);
}

void AdsController::on_destroy() {
    // A duplicate destroyed by awake() also ends up here. Since it never became Instance, it must
    // leave the pointers of the living facade alone.
    if (Instance.get() != this) return;
    Instance = nullptr;
    // The interface pointer is cleared only if it still points here, so another facade that has
    // taken the place keeps it.
    if (AdFacade::Instance == this) AdFacade::Instance = nullptr;
}

// Overwrites whatever SetCustomLoadingValues() left behind, so custom options do not leak into
// later shows that begin with this call.
void AdsController::SetDefaultLoadingValues() {
    _LoadingAdStuff.ShowLoadingBar = ShowLoadingBar_Defualt;
    _LoadingAdStuff.ShowWhenLoaded = ShowWhenLoaded_Defualt;
    _LoadingAdStuff.ShowBackground = ShowBackground_Defualt;
    _LoadingAdStuff.PauseTimeScale = PauseTimeScale_Defualt;
}

// The values last until the next SetDefaultLoadingValues(). For example, with a ShowBackground
// default of true, passing false here and then calling ShowRewardedAd_Admob() still raises the
// backdrop for an ad that gets on screen, because that path restores the defaults first. The saved
// defaults themselves are not changed.
void AdsController::SetCustomLoadingValues(bool showloadingbar, bool showwhenloaded,
                                           bool showbackground, bool pausetimescale) {
    _LoadingAdStuff.ShowLoadingBar = showloadingbar;
    _LoadingAdStuff.ShowWhenLoaded = showwhenloaded;
    _LoadingAdStuff.ShowBackground = showbackground;
    _LoadingAdStuff.PauseTimeScale = pausetimescale;
}

void AdsController::set_backdrop(bool shown) {
    // The backdrop image is optional; without one, the callers carry on and only the banners
    // change.
    if (_LoadingAdStuff.BlackBackgroundImageForBanners)
        _LoadingAdStuff.BlackBackgroundImageForBanners->set_active(shown);
}

// ------------------------------------------------------------------ banners

void AdsController::ShowBannerAd_Admob(int index) {
    _admobManager->Show_BannerAd(index);
}

void AdsController::HideBannerAd_Admob(int index) {
    _admobManager->Hide_BannerAd(index);
}

void AdsController::DestroyBannerAd_Admob(int index) {
    _admobManager->Destroy_BannerAd(index);
}

void AdsController::HideAllBanners_Admob() {
    // The count comes from the configured units, so each banner index is hidden whether or not it
    // is showing at the moment.
    for (std::size_t i = 0; i < _admobManager->_BannerAdUnit.size(); ++i)
        _admobManager->Hide_BannerAd(int(i));
}

void AdsController::HideAllBanners_ALL() {
    // The manager is tested here because HideAllBanners_Admob() uses it without a check, which
    // makes this the call to use when no manager may be assigned.
    if (_admobManager) HideAllBanners_Admob();
}

// The backdrop goes up before the banners go down. ShowActiveBanners_All() is the counterpart and
// has to follow, or the backdrop stays on screen; in normal play the manager's close event sees to
// that.
void AdsController::HideActiveBanners_All() {
    PrintStatus("HideActiveBanners_All CALLED");
    set_backdrop(true);
    _admobManager->HideActiveBanners();
}

void AdsController::ShowActiveBanners_All() {
    PrintStatus("ShowActiveBanners_All CALLED");
    set_backdrop(false);
    _admobManager->ShowActiveBanners();
}

// ------------------------------------------------------------------ at once

void AdsController::ShowInterstitialAd_Admob(int index) {
    SetDefaultLoadingValues();
    _admobManager->ShowInterstitialAd(index);
}

// Looks for a rewarded ad at the index, then for a rewarded interstitial at the same index. If
// rewarded slot 1 is empty and rewarded interstitial slot 1 is filled, the second is shown with
// the same callbacks, so the caller need not know which format was used.
void AdsController::ShowRewarded_Admob(int index, AdCallback _reward, AdCallback _failed) {
    SetDefaultLoadingValues();
    AdmobManager& m = *_admobManager;
    if (m._RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null");
        m.RequestAndLoadRewardedAd(index);
        return;
    }
    bool shown = false;
    if (AdmobManager::present(m._rewardedAd, index)) {
        m.ShowRewardedAd(index, std::move(_reward), std::move(_failed));
        shown = true;
    } else if (!m._RewardedInterstitalAdUnit.empty() &&
               AdmobManager::present(m._rewardedInterstitialAd, index)) {
        // The empty rewarded slot is requested again before the substitute is shown, so that a
        // later call may find the preferred format.
        m.RequestAndLoadRewardedAd(index);
        m.ShowRewardedInterstitalAd(index, std::move(_reward), std::move(_failed));
        shown = true;
    }
    // The callbacks are moved away only in the branches that set shown, so _failed is still intact
    // here. It is tested because the shorter overload passes an empty one. Both formats are then
    // requested at this index for the next attempt.
    if (!shown) {
        if (_failed) _failed();
        m.RequestAndLoadRewardedAd(index);
        m.RequestAndLoadRewarded_InterstitalAd(index);
        return;
    }
    // Only when the manager really put the ad on screen does the backdrop go up; a refused show
    // raises no close that would take it down again.
    if (_LoadingAdStuff.ShowBackground && m.last_show_on_screen()) set_backdrop(true);
}

void AdsController::ShowRewardedInterstitial_Admob(int index, AdCallback _reward,
                                                   AdCallback _failed) {
    AdmobManager& m = *_admobManager;
    // The callbacks are handed to the manager only when an ad is present at this index. The
    // backdrop then goes by ShowBackground as it stands at that moment, and only if the manager
    // reports the ad on screen.
    if (AdmobManager::present(m._rewardedInterstitialAd, index)) {
        m.ShowRewardedInterstitalAd(index, std::move(_reward), std::move(_failed));
        if (_LoadingAdStuff.ShowBackground && m.last_show_on_screen()) set_backdrop(true);
        return;
    }
    PrintStatus("_rewardedInterstitialAd[" + std::to_string(index) + "] is Null ");
    // The empty slot is requested again, so a later call can find an ad there.
    m.RequestAndLoadRewarded_InterstitalAd(index);
}

void AdsController::ShowRewardedAd_Admob(int index, AdCallback _reward) {
    // The empty failure callback is allowed: ShowRewarded_Admob() tests it before calling it.
    ShowRewarded_Admob(index, std::move(_reward), {});
}

void AdsController::ShowRewardedAd_Admob(int index, AdCallback _reward, AdCallback _failed) {
    ShowRewarded_Admob(index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, AdCallback _reward) {
    ShowRewardedInterstitial_Admob(index, std::move(_reward), {});
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, AdCallback _reward,
                                                     AdCallback _failed) {
    ShowRewardedInterstitial_Admob(index, std::move(_reward), std::move(_failed));
}

// ------------------------------------------------------------------ priority walks

void AdsController::ShowInterstitialAd_All(int index) {
    SetDefaultLoadingValues();
    // The order of adPriority decides which network is tried first. Only AdMob entries can match
    // in this loop, and only with an interstitial already present at the index; other entries are
    // passed over. The first match ends the walk, so one call shows at most one ad.
    for (int network : adPriority) {
        if (AdNetwork(network) == AdNetwork::AdMob &&
            AdmobManager::present(_admobManager->_interstitialAd, index)) {
            ShowInterstitialAd_Admob(index);
            return;
        }
    }
    PrintStatus("No Ad Network is available");
}

// Walks adPriority as ShowInterstitialAd_All() does, but reports back through failed when nothing
// fits. Only _rewardedAd is examined, so an index filled only in _rewardedInterstitialAd counts as
// unavailable here, although ShowRewardedAd_Admob() called directly would fall back to it.
void AdsController::ShowRewardedAd_All(int index, AdCallback reward, AdCallback failed) {
    SetDefaultLoadingValues();
    for (int network : adPriority) {
        if (AdNetwork(network) == AdNetwork::AdMob &&
            AdmobManager::present(_admobManager->_rewardedAd, index)) {
            // Moving the callbacks inside a loop works because the return follows at once. If the
            // walk finds nothing, neither has been moved and failed can still be called below.
            ShowRewardedAd_Admob(index, std::move(reward), std::move(failed));
            return;
        }
    }
    PrintStatus("No Rewarded Ad Available");
    if (failed) failed();
}

// ------------------------------------------------------------------ test helpers

AdCallback AdsController::status_reward(std::string line) {
    // The returned callback owns its text and reaches the facade through a Ref, so it can be run
    // long after this call. The line appears only in DebugMode, since PrintStatus() filters it.
    engine::Ref<AdsController> self(this);
    return [self, line = std::move(line)] {
        if (AdsController* f = self.get()) f->PrintStatus(line);
    };
}

// The test helpers supply a reward callback that merely prints a line, so a show can be tried from
// a command that has no callback to pass. This one and its AdMob siblings use index 0; the two
// _All helpers take the index from the caller.
void AdsController::Test_ShowReward_Admob() {
    ShowRewardedAd_Admob(0, status_reward("Reward Given"), {});
}
void AdsController::Test_ShowRewardLoading_Admob() {
    ShowRewardedAd_Loading_Admob(0, status_reward("Reward Given"));
}
void AdsController::Test_ShowRewardInter_Admob() {
    ShowRewardedInterstitialAd_Admob(0, status_reward("Reward Given"), {});
}
void AdsController::Test_ShowRewardInterLoading_Admob() {
    ShowRewardedInterstitialAd_Loading_Admob(0, status_reward("Reward Given"));
}
void AdsController::Test_ShowReward_All(int index) {
    ShowRewardedAd_All(index, status_reward("Reward Given All"), {});
}
void AdsController::Test_ShowRewardedAd_Loading_All(int index) {
    ShowRewardedAd_Loading_All(index, status_reward("Reward Given All"), {});
}
void AdsController::Test_ShowReward_Max() {
    ShowRewardedAd_Max(0, status_reward("Reward Given Max"));
}
void AdsController::Test_ShowRewardedAd_Loading_Max() {
    ShowRewardedAd_Loading_Max(0, status_reward("Reward Given Max"));
}
void AdsController::Test_ShowReward_VideoNet() {
    ShowRewardedAd_VideoNet(0, status_reward("Reward Given VideoNet"));
}
void AdsController::Test_ShowRewardedAd_Loading_VideoNet() {
    ShowRewardedAd_Loading_VideoNet(status_reward("Reward Given VideoNet"), {});
}

void AdsController::scenechange() {
    // The scene is chosen by its number, so the result depends on the order of the scenes. A
    // facade at the root survives the load, because awake() marked it so.
    engine().load_scene(1);
}

// Ties names to members for use by the engine. The strings must match what saved data and callers
// use, including spellings such as ShowLoadingBar_Defualt, so renaming a member in C++ should
// leave its string as it is.
REGISTER_CLASS(AdsController, "AdsController") {
    b.static_field("Instance", &AdsController::Instance.get());
    b.field("TestMode", &AdsController::TestMode)
        .field("DebugMode", &AdsController::DebugMode)
        .field("_admobManager", &AdsController::_admobManager)
        .field("adPriority", &AdsController::adPriority)
        .field("_LoadingAdStuff", &AdsController::_LoadingAdStuff)
        .field("ShowLoadingBar_Defualt", &AdsController::ShowLoadingBar_Defualt)
        .field("ShowWhenLoaded_Defualt", &AdsController::ShowWhenLoaded_Defualt)
        .field("ShowBackground_Defualt", &AdsController::ShowBackground_Defualt)
        .field("PauseTimeScale_Defualt", &AdsController::PauseTimeScale_Defualt);
    // Rewarded shows take callbacks and are not listed themselves; the Test_ helpers make them
    // reachable as commands. HideActiveBanners_All and ShowActiveBanners_All are listed too, so
    // they can run apart from the manager's events, and whoever calls one that way has to call the
    // other to restore the backdrop.
    b.command("ShowBannerAd_Admob", &AdsController::ShowBannerAd_Admob)
        .command("HideBannerAd_Admob", &AdsController::HideBannerAd_Admob)
        .command("DestroyBannerAd_Admob", &AdsController::DestroyBannerAd_Admob)
        .command("HideAllBanners_Admob", &AdsController::HideAllBanners_Admob)
        .command("HideAllBanners_ALL", &AdsController::HideAllBanners_ALL)
        .command("ShowInterstitialAd_Admob", &AdsController::ShowInterstitialAd_Admob)
        .command("ShowInterstitialAd_Loading_Admob",
                 &AdsController::ShowInterstitialAd_Loading_Admob)
        .command("ShowInterstitialAd_All", &AdsController::ShowInterstitialAd_All)
        .command("ShowInterstitialAd_Loading_All", &AdsController::ShowInterstitialAd_Loading_All)
        .command("ShowBannerAd_Max", &AdsController::ShowBannerAd_Max)
        .command("HideBannerAd_Max", &AdsController::HideBannerAd_Max)
        .command("HideAllBanners_Max", &AdsController::HideAllBanners_Max)
        .command("ShowInterstitialAd_Max", &AdsController::ShowInterstitialAd_Max)
        .command("ShowInterstitialAd_Loading_Max", &AdsController::ShowInterstitialAd_Loading_Max)
        .command("ShowDebugger_Max", &AdsController::ShowDebugger_Max)
        .command("ShowBannerAd_VideoNet", &AdsController::ShowBannerAd_VideoNet)
        .command("HideBannerAd_VideoNet", &AdsController::HideBannerAd_VideoNet)
        .command("DestroyBannerAd_VideoNet", &AdsController::DestroyBannerAd_VideoNet)
        .command("ShowInterstitialAd_VideoNet", &AdsController::ShowInterstitialAd_VideoNet)
        .command("ShowInterstitialAd_Loading_VideoNet",
                 &AdsController::ShowInterstitialAd_Loading_VideoNet)
        .command("Test_ShowReward_Admob", &AdsController::Test_ShowReward_Admob)
        .command("Test_ShowRewardLoading_Admob", &AdsController::Test_ShowRewardLoading_Admob)
        .command("Test_ShowRewardInter_Admob", &AdsController::Test_ShowRewardInter_Admob)
        .command("Test_ShowRewardInterLoading_Admob",
                 &AdsController::Test_ShowRewardInterLoading_Admob)
        .command("Test_ShowReward_All", &AdsController::Test_ShowReward_All)
        .command("Test_ShowRewardedAd_Loading_All", &AdsController::Test_ShowRewardedAd_Loading_All)
        .command("Test_ShowReward_Max", &AdsController::Test_ShowReward_Max)
        .command("Test_ShowRewardedAd_Loading_Max", &AdsController::Test_ShowRewardedAd_Loading_Max)
        .command("Test_ShowReward_VideoNet", &AdsController::Test_ShowReward_VideoNet)
        .command("Test_ShowRewardedAd_Loading_VideoNet",
                 &AdsController::Test_ShowRewardedAd_Loading_VideoNet)
        .command("scenechange", &AdsController::scenechange)
        .command("HideActiveBanners_All", &AdsController::HideActiveBanners_All)
        .command("ShowActiveBanners_All", &AdsController::ShowActiveBanners_All);
}

}  // namespace game
