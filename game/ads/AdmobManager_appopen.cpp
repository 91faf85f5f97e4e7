// The app-open policy: when an app-open ad may be loaded and shown, at start-up and whenever
// the game comes back to the foreground. Only slot 0 is used after start-up. Times are read from
// the local wall clock: an ad is fresh for TIMEOUT after its load, and show attempts less than
// _appOpenDebounceTime apart are debounced.
#include "engine/core/engine.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsController.h"

namespace game {

using kit::ads::AdError;

namespace {

// The text must contain "{0}": without it find() returns npos and replace() throws
// std::out_of_range. With index 0, "_AppOpenAdId {0} is Empty" becomes "_AppOpenAdId 0 is Empty".
std::string with_slot(std::string text, int index) {
    text.replace(text.find("{0}"), 3, std::to_string(index));
    return text;
}

}  // namespace

// Starts a load unless the slot is already taken care of. isLoadingAppopenAd is not cleared by a
// successful load, so it covers both a request in flight and a loaded ad waiting to be shown;
// either one stops a second load.
void AdmobManager::LoadAppOpenAd(int index) {
    PrintStatus("LoadAppOpenAd Called");
    if (!in_range(_AppOpenAdId.size(), index) || _AppOpenAdId[std::size_t(index)].empty()) {
        PrintStatus(with_slot("ADMOB _AppOpenAdId {0} is Empty, Returning", index));
        return;
    }
    if (lowRam) {
        PrintStatus("LowRAM so returning without destroy banner");
        return;
    }
    // ShowAppOpenAdIfAvailable clears this flag before showing and app_open_closed sets it again,
    // so a load asked for in between stops here instead of replacing the ad on screen.
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false");
        return;
    }
    std::size_t i = std::size_t(index);
    FullScreenAdPtr& held = _appOpenAd[i];
    // A held ad that can no longer be shown is no load in flight: it gives way to a new one.
    if (held && !held->can_show() && !on_screen(held)) isLoadingAppopenAd[i] = false;
    if (isLoadingAppopenAd[i]) {
        PrintStatus("isLoadingAppopenAd = true");
        return;
    }
    // Set before the request goes out. If it were set afterwards, a failure reported during load()
    // would clear the flag too early and leave the slot marked as loading.
    isLoadingAppopenAd[i] = true;
    if (held) {
        DestroyAppOpenAd(index);
        PrintStatus("_appOpenAd is Not Null and you are Loading again, Destroying");
    }
    engine::Ref<AdmobManager> self(this);
    service().load(kit::ads::AdFormat::app_open, _AppOpenAdId[i], {},
                   [self, index](FullScreenAdPtr ad, std::optional<AdError> error) {
                       AdmobManager* m = self.get();
                       // With the manager gone, no slot can take the ad, so it is destroyed here.
                       if (!m) {
                           if (ad) ad->destroy();
                           return;
                       }
                       if (ad) {
                           m->app_open_loaded(index, std::move(ad));
                           return;
                       }
                       // A failed load frees the slot for the next attempt; no retry starts from
                       // here.
                       m->isLoadingAppopenAd[std::size_t(index)] = false;
                       if (error) {
                           m->PrintStatus("App open ad failed to load an ad with error : " +
                                          error->full_text());
                           m->write_extra_error_lines(*error);
                       } else {
                           m->PrintStatus(
                               "Unexpected error: App open ad load event fired with  null ad and "
                               "null error.");
                       }
                   });
}

// Puts the ad in its slot, starts its lifetime and attaches its callbacks. The callbacks capture
// the manager's handle and not the ad, since an ad that held a shared pointer to itself would
// never be released.
void AdmobManager::app_open_loaded(int index, FullScreenAdPtr ad) {
    std::size_t i = std::size_t(index);
    _appOpenAd[i] = ad;
    // One expiry time serves all slots, so the latest load sets it. The limit is 14400 seconds: an
    // ad loaded at 10:00 is stale after 14:00.
    _expireTime = engine().now().plus_seconds(std::int64_t(TIMEOUT_SECONDS));
    engine::Ref<AdmobManager> self(this);
    ad->on_opened = [self] {
        if (AdmobManager* m = self.get()) m->PrintStatus("App open ad full screen content Opened.");
    };
    ad->on_closed = [self, index] {
        if (AdmobManager* m = self.get()) {
            m->app_open_closed(index);
            m->PrintStatus("App open ad full screen content Closed.");
        }
    };
    ad->on_failed_to_open = [self, index](const AdError& error) {
        if (AdmobManager* m = self.get()) {
            m->app_open_closed(index);
            m->PrintStatus("App open ad failed to open full screen content with error : " +
                           error.full_text());
        }
    };
    ad->on_paid = [self](std::optional<kit::ads::AdValue> value) {
        if (AdmobManager* m = self.get(); m && !value)
            m->PrintStatus("AdValue is null in OnAdPaid callback.");
    };
    PrintStatus("App open ad loaded ");
}

// Shared by a normal close and a failure to open, so both undo the flags set for the show. The
// flags are reset before FullScreenAd_Closed is raised, so handlers already see that no app-open
// ad is showing.
void AdmobManager::app_open_closed(int index) {
    std::size_t i = std::size_t(index);
    isLoadingAppopenAd[i] = false;
    isShowingAppopen = false;
    CanShowAppOpen = true;
    FullScreenAd_Closed.raise();
    // The slot lets go of the ad it drops, and the service may release it.
    if (_appOpenAd[i]) {
        _appOpenAd[i]->destroy();
        _appOpenAd[i] = nullptr;
    }
}

void AdmobManager::ShowAppOpenAdIfAvailable(int index) {
    if (_AppOpenAdUnit.empty()) {
        PrintStatus("ADMOB _AppOpenAdUnit is Empty, Returning");
        return;
    }
    if (!in_range(_AppOpenAdId.size(), index) || _AppOpenAdId[std::size_t(index)].empty()) {
        PrintStatus(with_slot("ADMOB _AppOpenAdId at index {0} is Empty, Returning", index));
        return;
    }
    engine::DateTime now = engine().now();
    if (_lastAppOpenAdShownTime &&
        now.to_seconds() - _lastAppOpenAdShownTime->to_seconds() < _appOpenDebounceTime) {
        PrintStatus("AppOpenAd call debounced");
        return;
    }
    // Recorded before the remaining checks, so an attempt they refuse still counts, while a
    // debounced one does not move the mark. With attempts at seconds 10, 11 and 12, the one at 11
    // is dropped and the one at 12 goes on, being a full 2 seconds after 10.
    _lastAppOpenAdShownTime = now;
    if (lowRam) {
        PrintStatus("LowRAM so returning without destroy banner");
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen = false so returning");
        return;
    }
    std::size_t i = std::size_t(index);
    if (now > _expireTime) {
        // The stale ad goes, and with it the flag its load left set, so a fresh one can load.
        bool held = _appOpenAd[i] != nullptr;
        DestroyAppOpenAd(index);
        // If no ad was held, the flag may stand for a request still in flight. It then stays set,
        // and LoadAppOpenAd refuses to send a second one.
        if (held) isLoadingAppopenAd[i] = false;
        LoadAppOpenAd(index);
        PrintStatus("DateTime.Now > _expireTime ");
        return;
    }
    // The flags change before the notifications and show(), so handlers see the new state and a
    // failure reported during show() can reset it through app_open_closed. The slot is read again
    // after the handlers have run, so they must not destroy this ad.
    if (ready(_appOpenAd, index)) {
        isLoadingAppopenAd[i] = false;
        isShowingAppopen = true;
        CanShowAppOpen = false;
        FullScreenAd_Shown.raise();
        if (AdsController* facade = AdsController::Instance.get().get())
            facade->OnShowAppOpen.invoke("AdsController");
        _appOpenAd[i]->show();
        PrintStatus("Showing AppOpen Ad.");
        return;
    }
    // An ad loaded from here is not shown when it arrives; it waits for the next call.
    LoadAppOpenAd(index);
    PrintStatus("Cant Showing AppOpen Ad.");
}

// Leaves isLoadingAppopenAd alone. LoadAppOpenAd has already set it for the new request when it
// calls this, and ShowAppOpenAdIfAvailable clears it itself where needed.
void AdmobManager::DestroyAppOpenAd(int index) {
    PrintStatus("DestroyAppOpenAd CAlled.");
    if (!in_range(_AppOpenAdId.size(), index) || _AppOpenAdId[std::size_t(index)].empty()) {
        PrintStatus("ADMOB _AppOpenAdId is Empty, Returning");
        return;
    }
    if (FullScreenAdPtr& ad = _appOpenAd[std::size_t(index)]) {
        ad->destroy();
        ad = nullptr;
        PrintStatus("Destroying app open ad.");
    }
}

void AdmobManager::OnAppStateChanged(kit::ads::AppState state) {
    if (lowRam) {
        PrintStatus("LowRAM so returning without destroy banner");
        return;
    }
    // Going to the background prepares an ad for the return, and coming back tries to show it
    // unless one is already showing.
    if (state == kit::ads::AppState::Background)
        LoadAppOpenAd(0);
    else if (!isShowingAppopen)
        ShowAppOpenAdIfAvailable(0);
    PrintStatus("App State changed to : " + std::string(kit::ads::app_state_name(state)));
}

engine::Sequence AdmobManager::ShowAppOpenAtStart() {
    if (_AppOpenAdUnit.empty()) {
        PrintStatus("ADMOB _AppOpenAdUnit is Empty, Returning");
        co_return;
    }
    // Waits at least a second, then looks again every second while slot 0 is empty. An empty table
    // also counts as no ad, so starting before the tables are filled only means a longer wait.
    do {
        co_await engine::wait_seconds(1);
    } while (!present(_appOpenAd, 0));
    // The scene is checked when the ad arrives, so a slow load does not interrupt a player who has
    // left the scene with build index 0. The start-up flag is cleared either way.
    if (CanShowAppOpenAtStartup && engine().active_scene().build_index() == 0)
        ShowAppOpenAdIfAvailable(0);
    CanShowAppOpenAtStartup = false;
}

}  // namespace game
