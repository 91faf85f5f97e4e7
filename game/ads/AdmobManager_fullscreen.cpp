// Loading, showing and reloading the three full-screen formats (interstitial, rewarded,
// rewarded interstitial), slot by slot. One table holds what differs between them: their
// tables, flags and status texts.
//
// A slot's loading flag means a load is under way or a loaded ad waits to be shown. A request
// for a slot whose ad can no longer be shown (expired, unshowable, or closed) is not refused by
// that flag: the ad is released and a fresh one loaded, so the slot does not stay dead for the
// rest of the run. An empty slot with the flag set has a load in flight, and an ad on screen is
// left alone; both refuse with the busy text.
#include "engine/core/log.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsController.h"

namespace game {

using kit::ads::AdError;
using kit::ads::AdFormat;

namespace {

std::string n(int i) {
    return std::to_string(i);
}

}  // namespace

// The shared code reaches a format's tables through member pointers, as in this->*f.ids, so one
// row serves any manager. The rows are static, which lets callbacks keep a pointer to them until
// the service answers.
struct AdmobManager::Format {
    AdFormat kind;
    std::vector<std::string> AdmobManager::*ids;
    std::vector<FullScreenAdPtr> AdmobManager::*ads;
    std::vector<bool> AdmobManager::*loading;
    engine::ui::UiEvent<> AdsController::*facade_event;
    // Tells show_full_screen on which side of the show call the facade event is raised; only the
    // rewarded interstitial row sets it.
    bool event_before_show;
    const char* busy;
    // Plain function pointers, so the lambdas in the rows may capture nothing and must return
    // std::string exactly.
    std::string (*load_failed)(int, const AdError&);
    std::string (*unexpected)(int);
    std::string (*not_ready)(int);
    std::string (*showing)(int);
    std::string (*opened)(int);
    std::string (*closed)(int);
    std::string (*open_failed)(int, const AdError&);
};

using M = AdmobManager;

// The formats as a table, one row each.
static const AdmobManager::Format kInterstitial{
    .kind = AdFormat::interstitial,
    .ids = &M::InterstitialAdId,
    .ads = &M::_interstitialAd,
    .loading = &M::isLoadingInterstitialAd,
    .facade_event = &AdsController::OnShowInterstitialAd,
    .event_before_show = false,
    .busy = "_Already Loading Interstitial",
    .load_failed =
        [](int i, const AdError& e) {
            return "Interstitial ad " + n(i) +
                   " failed to load an ad with error : " + e.full_text();
        },
    .unexpected =
        [](int i) {
            return "Unexpected error: Interstitial ad  " + n(i) +
                   " load event fired with null ad and null error.";
        },
    .not_ready =
        [](int i) {
            return "Interstitial ad at index " + n(i) + " is not ready yet so Loading it";
        },
    .showing = [](int i) { return "Showing Interstitial Ad index " + n(i); },
    .opened = [](int i) { return "Interstitial ad " + n(i) + " full screen content Opened. "; },
    .closed = [](int i) { return "Interstitial ad " + n(i) + " full screen content Closed. "; },
    .open_failed =
        [](int i, const AdError& e) {
            return "Interstitial ad " + n(i) +
                   " failed to open full screen content with error : " + e.full_text();
        },
};

static const AdmobManager::Format kRewarded{
    .kind = AdFormat::rewarded,
    .ids = &M::RewardedAdId,
    .ads = &M::_rewardedAd,
    .loading = &M::isLoadingRewardedAd,
    .facade_event = &AdsController::OnShowRewardedAd,
    .event_before_show = false,
    .busy = "_RewardedAdUnit Already Loading",
    .load_failed =
        [](int, const AdError& e) {
            return "Rewarded ad failed to load an ad with error : " + e.full_text();
        },
    .unexpected =
        [](int) {
            // The explicit std::string is needed: a lambda returning a bare literal would have
            // return type const char* and would not convert to the row's function pointer.
            return std::string(
                "Unexpected error: Rewarded load event fired with null ad and "
                "null error.");
        },
    .not_ready =
        [](int i) { return "Rewarded ad at index " + n(i) + " is not ready yet so Loading it"; },
    .showing = [](int i) { return "Showing Rewarded Ad index " + n(i); },
    .opened = [](int) { return std::string("Rewarded ad full screen content Opened."); },
    .closed = [](int) { return std::string("Rewarded ad full screen content Closed."); },
    .open_failed =
        [](int, const AdError& e) {
            return "Rewarded ad failed to open full screen content with error : " + e.full_text();
        },
};

static const AdmobManager::Format kRewardedInterstitial{
    .kind = AdFormat::rewarded_interstitial,
    .ids = &M::RewardedInterstitialAdId,
    .ads = &M::_rewardedInterstitialAd,
    .loading = &M::isLoadingRewardedInterstitialAd,
    .facade_event = &AdsController::OnShowRewardedInterstitialAd,
    .event_before_show = true,
    .busy = "_RewardedInterstitalAdUnit is loading",
    .load_failed =
        [](int, const AdError& e) {
            // This text uses only the error's message, where the other two formats print
            // full_text().
            return "RewardedInterstital ad failed to load with error: " + e.message;
        },
    .unexpected = [](int) { return std::string("RewardedInterstital ad failed to load."); },
    .not_ready =
        [](int i) {
            return "Rewarded Interstitial ad at index" + n(i) + " is not ready yet so Loading it";
        },
    .showing = [](int i) { return "Showing Rewarded Interstitial Ad index " + n(i); },
    .opened =
        [](int) { return std::string("Rewarded interstitial ad full screen content Opened."); },
    .closed =
        [](int) { return std::string("Rewarded interstitial ad full screen content closed."); },
    .open_failed =
        [](int, const AdError& e) {
            return "Rewarded interstitial ad failed to open full screen content with error : " +
                   e.full_text();
        },
};

// These lines go straight to the log, so they depend on _ExtraErrorLogs alone and not on the
// facade's DebugMode as PrintStatus does.
void AdmobManager::write_extra_error_lines(const AdError& error) const {
    if (!_ExtraErrorLogs) return;
    engine::log_info("Load error string: " + error.full_text());
    engine::log_info("Response info: " + error.response_info);
}

// Starts a load unless the slot is busy. Show calls that find no ad, closed ads and the public
// request methods all come through here, so the one-load-per-slot rule is kept in this place.
void AdmobManager::request_and_load(const Format& f, int index) {
    if (lowRam) {
        PrintStatus("LowRAM so returning without destroy banner");
        return;
    }
    auto& ids = this->*f.ids;
    auto& ads = this->*f.ads;
    auto& loading = this->*f.loading;
    // Only the id table is measured, so the format's ad and flag tables must be at least as long.
    if (index < 0 || std::size_t(index) >= ids.size()) {
        PrintStatus(std::string(kit::ads::format_name(f.kind)) + " ad unit at index " + n(index) +
                    " is not configured");
        return;
    }
    std::size_t i = std::size_t(index);
    if (ads[i]) {
        // An ad on screen must not be released, even if it can no longer be shown a second time,
        // and one that can still be shown needs no replacement.
        if (on_screen(ads[i]) || ads[i]->can_show()) {
            PrintStatus(f.busy);
            return;
        }
        // An ad that can no longer be shown: release it and load afresh.
        loading[i] = false;
    } else if (loading[i]) {
        PrintStatus(f.busy);
        return;
    }
    // Set before the request, so a failure reported by the callback has the last word.
    loading[i] = true;
    if (ads[i]) {
        ads[i]->destroy();
        ads[i] = nullptr;
    }
    engine::Ref<AdmobManager> self(this);
    // The callback keeps the address of the format row, so f must be one of the static rows and
    // not a temporary.
    const Format* format = &f;
    service().load(f.kind, ids[i], {},
                   [self, format, index](FullScreenAdPtr ad, std::optional<AdError> error) {
                       AdmobManager* m = self.get();
                       // No slot is left to own the ad, so it is destroyed at once.
                       if (!m) {
                           if (ad) ad->destroy();
                           return;
                       }
                       auto& slots = m->*(format->ads);
                       auto& flags = m->*(format->loading);
                       std::size_t s = std::size_t(index);
                       // On success the flag stays set, now standing for the waiting ad. The
                       // handlers are attached here, before any show can reach the ad through its
                       // slot.
                       if (ad) {
                           slots[s] = ad;
                           m->register_handlers(*format, index, *ad);
                           return;
                       }
                       // The slot is free again, but no retry is started; the next request or show
                       // attempt does that.
                       flags[s] = false;
                       if (error) {
                           m->PrintStatus(format->load_failed(index, *error));
                           m->write_extra_error_lines(*error);
                       } else {
                           m->PrintStatus(format->unexpected(index));
                       }
                   });
}

// Closing and failing to open both lead to full_screen_closed, so the slot reloads and app-open
// ads are allowed again either way. The status line is written last, after any text from the
// reload.
void AdmobManager::register_handlers(const Format& f, int index, kit::ads::FullScreenAd& ad) {
    engine::Ref<AdmobManager> self(this);
    const Format* format = &f;
    ad.on_opened = [self, format, index] {
        if (AdmobManager* m = self.get()) m->PrintStatus(format->opened(index));
    };
    ad.on_closed = [self, format, index] {
        if (AdmobManager* m = self.get()) {
            m->full_screen_closed(*format, index);
            m->PrintStatus(format->closed(index));
        }
    };
    ad.on_failed_to_open = [self, format, index](const AdError& error) {
        if (AdmobManager* m = self.get()) {
            m->full_screen_closed(*format, index);
            m->PrintStatus(format->open_failed(index, error));
        }
    };
    // A paid event that carries a value is not used further here.
    ad.on_paid = [self](std::optional<kit::ads::AdValue> value) {
        if (AdmobManager* m = self.get(); m && !value)
            m->PrintStatus("AdValue is null in OnAdPaid callback.");
    };
}

void AdmobManager::full_screen_closed(const Format& f, int index) {
    (this->*f.loading)[std::size_t(index)] = false;
    // Undoes the block set by show_full_screen; without it no app-open ad could load or show after
    // the first full-screen ad.
    CanShowAppOpen = true;
    // The old ad is still in the slot at this point, and request_and_load releases it before
    // loading. Handlers of the closed event run after the reload has been requested.
    request_and_load(f, index);
    FullScreenAd_Closed.raise();
}

void AdmobManager::show_full_screen(const Format& f, int index, AdCallback reward,
                                    AdCallback failed) {
    // Reset first, so that each early return below leaves the answer false and not that of an
    // earlier show.
    last_show_on_screen_ = false;
    if (lowRam) {
        PrintStatus("LowRAM so returning without destroy banner");
        return;
    }
    bool rewarded = f.kind != AdFormat::interstitial;
    if (f.kind == AdFormat::rewarded_interstitial && _RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null");
        return;
    }
    auto& ads = this->*f.ads;
    // A bad index also lands here, since ready() is false for it, and request_and_load then
    // reports the slot as not configured. For a valid slot the new ad serves a later attempt, not
    // this one.
    if (!ready(ads, index)) {
        if (rewarded && failed) failed();
        request_and_load(f, index);
        PrintStatus(f.not_ready(index));
        return;
    }
    // Keeps app-open ads away while this ad is up, so that returning to the game from it does not
    // bring up another. full_screen_closed lifts the block.
    CanShowAppOpen = false;
    FullScreenAd_Shown.raise();
    AdsController* facade = AdsController::Instance.get().get();
    auto raise_facade_event = [&] {
        if (facade) (facade->*f.facade_event).invoke("AdsController");
    };
    if (f.event_before_show) raise_facade_event();
    // The copy keeps the ad alive through the show call. If the ad closes or fails during the
    // call, full_screen_closed may empty the slot, yet ad.get() is still needed below.
    FullScreenAdPtr ad = ads[std::size_t(index)];
    // The reward callback is copied into the ad's handler, as the reward can come long after this
    // method has returned. It may be empty and is tested before use.
    if (rewarded)
        ad->show([reward](const kit::ads::Reward&) {
            if (reward) reward();
        });
    else
        ad->show();
    // Asks the service whether this very ad is the overlay now; a show that failed at once gives
    // false.
    last_show_on_screen_ = service().overlay_ad() == ad.get();
    if (!f.event_before_show) raise_facade_event();
    PrintStatus(f.showing(index));
}

void AdmobManager::RequestAndLoadInterstitialAd(int index) {
    request_and_load(kInterstitial, index);
}

void AdmobManager::RequestAndLoadRewardedAd(int index) {
    request_and_load(kRewarded, index);
}

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    request_and_load(kRewardedInterstitial, index);
}

// Interstitials give no reward, so both callbacks are empty, and the shared code does not call
// them for this format.
void AdmobManager::ShowInterstitialAd(int index) {
    show_full_screen(kInterstitial, index, {}, {});
}

void AdmobManager::ShowRewardedAd(int index, AdCallback _reward, AdCallback _failed) {
    show_full_screen(kRewarded, index, std::move(_reward), std::move(_failed));
}

void AdmobManager::ShowRewardedInterstitalAd(int index, AdCallback _reward, AdCallback _failed) {
    show_full_screen(kRewardedInterstitial, index, std::move(_reward), std::move(_failed));
}

namespace {

// Releases the slot's ad. The flag its load left set goes with it, so the slot can load again;
// a slot without an ad keeps its flag, which then stands for a load in flight.
void release(std::vector<FullScreenAdPtr>& slots, std::vector<bool>& loading, int index) {
    // A bad index is ignored without a status line. The flags are indexed with the same number, so
    // their table must be as long as the slots.
    if (index < 0 || std::size_t(index) >= slots.size()) return;
    if (auto& ad = slots[std::size_t(index)]) {
        ad->destroy();
        ad = nullptr;
        loading[std::size_t(index)] = false;
    }
}

}  // namespace

// Nothing is reloaded after a release; the slot stays empty until the next request or show
// attempt.
void AdmobManager::DestroyInterstitialAd(int index) {
    release(_interstitialAd, isLoadingInterstitialAd, index);
}

void AdmobManager::DestroyRewardedAd(int index) {
    release(_rewardedAd, isLoadingRewardedAd, index);
}

void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
    release(_rewardedInterstitialAd, isLoadingRewardedInterstitialAd, index);
    // The slot is empty now, so its placeholder comes out empty.
    PrintStatus("Destroying rewardedInterstitial Ad at ");
}

}  // namespace game
