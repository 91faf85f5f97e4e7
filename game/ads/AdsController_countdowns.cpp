// The loading panel: five countdown sequences that share one frame and differ as the table in
// countdown_rule() says, and the bar that fills beside them. Every wait is in real time, so a
// countdown runs while game time is paused.
#include <algorithm>

#include "engine/core/engine.h"
#include "game/ads/AdsController.h"

namespace game {

namespace {

// What differs between the five countdowns, beyond the loads they request and the ad they await.
struct CountdownRule {
    bool first_short_cut;       // step 5 may start at 0 when the ad is already there
    bool sample_before_wait;    // the awaited ad is looked at before each wait, not after it
    bool hide_banner_backdrop;  // step 7 hides the banner backdrop (with ShowBackground)
    bool remember_scale;        // step 7 restores 1 only when the scale was not 0 before
};

}  // namespace

// Looks a row up by its position, so the rows must stand in the order of AdsController::Countdown:
// 0 is `interstitial`, 2 is `rewarded_interstitial`, 4 is `all_rewarded`. It takes an int because
// that enum is private and a free function cannot name it. The index is not checked, so a new kind
// needs its own row here or the read runs past the array.
static CountdownRule countdown_rule(int kind) {
    static constexpr CountdownRule kRules[] = {
        /* interstitial          */ {.first_short_cut = true,
                                     .sample_before_wait = false,
                                     .hide_banner_backdrop = true,
                                     .remember_scale = true},
        /* rewarded              */
        {.first_short_cut = true,
         .sample_before_wait = false,
         .hide_banner_backdrop = false,
         .remember_scale = true},
        /* rewarded interstitial */
        {.first_short_cut = false,
         .sample_before_wait = false,
         .hide_banner_backdrop = true,
         .remember_scale = true},
        /* all-network interst.  */
        {.first_short_cut = true,
         .sample_before_wait = true,
         .hide_banner_backdrop = true,
         .remember_scale = false},
        /* all-network rewarded  */
        {.first_short_cut = true,
         .sample_before_wait = true,
         .hide_banner_backdrop = false,
         .remember_scale = false},
    };
    return kRules[kind];
}

// Exactly one of the two displays is left active, whichever the previous countdown used. Only the
// bar needs a sequence of its own; the number is written by CountdownSequence.
void AdsController::LoadingType() {
    _loadingAdStuff& s = _LoadingAdStuff;
    if (s.ShowLoadingBar) {
        s.LoadingType_Integer->set_active(false);
        s.LoadingType_Bar->set_active(true);
        start_sequence(UpdateLoadingBar(), "UpdateLoadingBar");
    } else {
        s.LoadingType_Integer->set_active(true);
        s.LoadingType_Bar->set_active(false);
    }
}

// Fills the bar from its own clock, beside CountdownSequence and without looking at its `t` or at
// loaded ads. With _CountdownTime 3 and 1.5 seconds elapsed the bar stands at 0.5.
engine::Sequence AdsController::UpdateLoadingBar() {
    _loadingAdStuff& s = _LoadingAdStuff;
    float elapsed = 0;
    while (elapsed < float(s._CountdownTime)) {
        // Unscaled, because the countdown may have set the time scale to 0; scaled deltas would
        // then be 0 and the loop would not end.
        elapsed += engine().time().unscaled_delta_time();
        float fraction = s._CountdownTime > 0 ? elapsed / float(s._CountdownTime) : 1;
        // The last frame can overshoot: 3.03 of 3 seconds gives 1.01, which the clamp brings back
        // to 1.
        s.Loading_Bar->set_value(std::clamp(fraction, 0.0f, 1.0f));
        co_await engine::next_frame();
    }
    s.Loading_Bar->set_value(1);
    s._FullScreenBackGround->set_active(false);
    if (s.ShowBackground) set_backdrop(false);
}

// Requests an ad only where the slot holds none, so one that is already there is not asked for
// again. Keep the cases in step with awaited_ad_present, which decides whether the ads requested
// here may end the countdown early.
void AdsController::request_countdown_loads(Countdown kind, int index) {
    AdmobManager& m = *_admobManager;
    auto empty = [index](const std::vector<FullScreenAdPtr>& slots) {
        return !AdmobManager::present(slots, index);
    };
    auto below = [index](std::size_t count) { return index >= 0 && std::size_t(index) < count; };
    switch (kind) {
        case Countdown::interstitial:
            if (empty(m._interstitialAd)) m.RequestAndLoadInterstitialAd(index);
            PrintStatus("RequestAndLoadInterstitialAd in loading");
            break;
        case Countdown::rewarded:
            // The index is tried against the rewarded units first. With 2 rewarded and 3 rewarded
            // interstitial units, index 1 loads a rewarded ad and index 2 a rewarded interstitial;
            // index 3 or -1 fits neither list and requests nothing.
            if (below(m._RewardedAdUnit.size())) {
                if (empty(m._rewardedAd)) m.RequestAndLoadRewardedAd(index);
            } else if (below(m._RewardedInterstitalAdUnit.size())) {
                if (empty(m._rewardedInterstitialAd)) m.RequestAndLoadRewarded_InterstitalAd(index);
            }
            break;
        case Countdown::rewarded_interstitial:
            if (empty(m._rewardedInterstitialAd)) m.RequestAndLoadRewarded_InterstitalAd(index);
            break;
        case Countdown::all_interstitial:
            if (empty(m._interstitialAd)) m.RequestAndLoadInterstitialAd(index);
            break;
        case Countdown::all_rewarded:
            // Both kinds are requested, each for its own empty slot, because either one satisfies
            // awaited_ad_present for this countdown.
            if (empty(m._rewardedAd)) m.RequestAndLoadRewardedAd(index);
            if (empty(m._rewardedInterstitialAd)) m.RequestAndLoadRewarded_InterstitalAd(index);
            break;
    }
}

// Only looks at the slots and requests nothing, so CountdownSequence can call it again on every
// tick.
bool AdsController::awaited_ad_present(Countdown kind, int index) const {
    const AdmobManager& m = *_admobManager;
    switch (kind) {
        case Countdown::interstitial:
        case Countdown::all_interstitial:
            return AdmobManager::present(m._interstitialAd, index);
        case Countdown::rewarded:
        case Countdown::all_rewarded:
            // A rewarded interstitial counts as well, which matches the loads above: a rewarded
            // countdown may have requested that kind instead.
            return AdmobManager::present(m._rewardedAd, index) ||
                   AdmobManager::present(m._rewardedInterstitialAd, index);
        case Countdown::rewarded_interstitial:
            return AdmobManager::present(m._rewardedInterstitialAd, index);
    }
    // Each of the five kinds returns inside the switch; this line covers a value outside the enum.
    return false;
}

// The interstitial kinds drop both callbacks, and their callers pass empty ones. The plain
// interstitial goes straight to the manager, while the other kinds go back through this
// controller's own show methods.
void AdsController::show_after_countdown(Countdown kind, int index, AdCallback reward,
                                         AdCallback failed) {
    switch (kind) {
        case Countdown::interstitial:
            _admobManager->ShowInterstitialAd(index);
            break;
        case Countdown::rewarded:
            ShowRewarded_Admob(index, std::move(reward), std::move(failed));
            break;
        case Countdown::rewarded_interstitial:
            ShowRewardedInterstitial_Admob(index, std::move(reward), std::move(failed));
            break;
        case Countdown::all_interstitial:
            ShowInterstitialAd_All(index);
            break;
        case Countdown::all_rewarded:
            ShowRewardedAd_All(index, std::move(reward), std::move(failed));
            break;
    }
}

// The callbacks are taken by value so that the coroutine frame owns them across the waits;
// references would dangle once the starting call had returned. `s` is a reference to the member,
// so a flag changed during a wait is seen by the steps after it.
engine::Sequence AdsController::CountdownSequence(Countdown kind, int index, AdCallback reward,
                                                  AdCallback failed) {
    const CountdownRule rule = countdown_rule(int(kind));
    _loadingAdStuff& s = _LoadingAdStuff;
    engine::Time& time = engine().time();

    LoadingType();
    s._Timer_Panel->set_active(true);
    s._FullScreenBackGround->set_active(s.ShowBackground);

    float remembered = rule.remember_scale ? time.time_scale() : 1;
    time.set_time_scale(s.PauseTimeScale ? 0 : 1);

    // Comes before the first look at the slots, so a missing ad has the whole countdown in which
    // to arrive.
    request_countdown_loads(kind, index);

    // This is the choice the rule table calls step 5. With ShowWhenLoaded and the ad present, `t`
    // starts at 0 and the loop is skipped. A rewarded interstitial has no such short cut: with
    // _CountdownTime 3 it shows 3, waits one second and only then drops to 0.
    bool short_cut = s.ShowWhenLoaded && rule.first_short_cut && awaited_ad_present(kind, index);
    int t = short_cut ? 0 : s._CountdownTime;
    while (t > 0) {
        s._CountdownDisplay->text = std::to_string(t);
        bool present_before = awaited_ad_present(kind, index);
        co_await engine::wait_real_seconds(1);
        // Take _CountdownTime 3, ShowWhenLoaded on, and an ad that arrives after half a second.
        // Sampled after the wait, it ends the countdown at 1 second. Sampled before the wait, it
        // is still missing in the first round, `t` becomes 2, and the second round ends the
        // countdown at 2 seconds.
        bool present = rule.sample_before_wait ? present_before : awaited_ad_present(kind, index);
        // Without ShowWhenLoaded a present ad changes nothing and the countdown runs its full
        // length, 3, 2, 1.
        t = s.ShowWhenLoaded && present ? 0 : t - 1;
    }

    s._CountdownDisplay->text = std::to_string(0);
    s._Timer_Panel->set_active(false);
    s._FullScreenBackGround->set_active(false);
    // The two rewarded kinds leave the banner backdrop alone at this point; the rule row decides
    // that, not ShowBackground by itself.
    if (s.ShowBackground && rule.hide_banner_backdrop) set_backdrop(false);
    // If a remembering kind started with the game already paused, `remembered` is 0 and the scale
    // is not touched here, so the countdown does not end a pause that someone else began. The
    // all-network kinds set 1 in either case.
    if (!rule.remember_scale || remembered != 0) time.set_time_scale(1);
    // Runs last, so the panel is down and the time scale settled before the ad is asked for.
    show_after_countdown(kind, index, std::move(reward), std::move(failed));
}

// ------------------------------------------------------------------ the operations

void AdsController::ShowInterstitialAd_Loading_Admob(int index) {
    // The flags have to be set before the sequence starts, because it reads them from
    // _LoadingAdStuff and not from its arguments.
    SetDefaultLoadingValues();
    start_sequence(CountdownSequence(Countdown::interstitial, index, {}, {}),
                   "InterstitialLoading");
}

void AdsController::ShowInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                            bool showwhenloaded,
                                                            bool showbackground,
                                                            bool pausetimescale) {
    // These flags go to the same shared fields the default variant uses, so they are not private
    // to this one countdown.
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    start_sequence(CountdownSequence(Countdown::interstitial, index, {}, {}),
                   "InterstitialLoading");
}

void AdsController::ShowInterstitialAd_Loading_All(int index) {
    SetDefaultLoadingValues();
    // The kind selects both the rule row and the final call: this one samples before each wait and
    // ends in ShowInterstitialAd_All.
    start_sequence(CountdownSequence(Countdown::all_interstitial, index, {}, {}),
                   "InterstitialLoadingAll");
}

void AdsController::ShowInterstitialAd_Loading_All_Custom(int index, bool showloadingbar,
                                                          bool showwhenloaded, bool showbackground,
                                                          bool pausetimescale) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    start_sequence(CountdownSequence(Countdown::all_interstitial, index, {}, {}),
                   "InterstitialLoadingAll");
}

void AdsController::ShowRewardedAd_Loading_Admob(int index, AdCallback _reward,
                                                 AdCallback _failed) {
    SetDefaultLoadingValues();
    // Both callbacks move into the sequence and are passed on only when the countdown is over. An
    // omitted `_failed` travels along as an empty callback.
    start_sequence(
        CountdownSequence(Countdown::rewarded, index, std::move(_reward), std::move(_failed)),
        "RewardedLoading");
}

void AdsController::ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                        bool showwhenloaded, bool showbackground,
                                                        bool pausetimescale, AdCallback _reward,
                                                        AdCallback _failed) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    start_sequence(
        CountdownSequence(Countdown::rewarded, index, std::move(_reward), std::move(_failed)),
        "RewardedLoading");
}

void AdsController::ShowRewardedAd_Loading_All(int index, AdCallback _reward, AdCallback _failed) {
    SetDefaultLoadingValues();
    start_sequence(
        CountdownSequence(Countdown::all_rewarded, index, std::move(_reward), std::move(_failed)),
        "RewardedLoadingAll");
}

void AdsController::ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar,
                                                      bool showwhenloaded, bool showbackground,
                                                      bool pausetimescale, AdCallback _reward,
                                                      AdCallback _failed) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    // Ends in ShowRewardedAd_All, after waiting for either a rewarded ad or a rewarded
    // interstitial in slot `index`.
    start_sequence(
        CountdownSequence(Countdown::all_rewarded, index, std::move(_reward), std::move(_failed)),
        "RewardedLoadingAll");
}

void AdsController::ShowRewardedInterstitialAd_Loading_Admob(int index, AdCallback _reward,
                                                             AdCallback _failed) {
    SetDefaultLoadingValues();
    // Waits only for a rewarded interstitial; a rewarded ad in the same slot does not shorten this
    // countdown.
    start_sequence(CountdownSequence(Countdown::rewarded_interstitial, index, std::move(_reward),
                                     std::move(_failed)),
                   "RewardedInterstitialLoading");
}

void AdsController::ShowRewardedInterstitialAd_Loading_Admob_Custom(
    int index, bool showloadingbar, bool showwhenloaded, bool showbackground, bool pausetimescale,
    AdCallback _reward, AdCallback _failed) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    start_sequence(CountdownSequence(Countdown::rewarded_interstitial, index, std::move(_reward),
                                     std::move(_failed)),
                   "RewardedInterstitialLoading");
}

}  // namespace game
