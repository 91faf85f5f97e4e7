// The unit manager's lifecycle, status log, notifications, banner slots and registry entry.
#include "game/ads/AdmobManager.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/AdsController.h"
#include "game/ads/ad_presets.h"

namespace game {

namespace {

using kit::ads::AdPosition;

// Both placeholders take the same number, and only the first occurrence of each is replaced. With
// 2, "Already bannerShowing [{0}] because _bannerShowing[{1}]==true" reads [2] in both places; a
// text without placeholders comes back unchanged.
std::string slot_text(std::string text, int a) {
    auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(a));
    at = text.find("{1}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(a));
    return text;
}

}  // namespace

// Ids count up from 1 and are not reused after a removal, so a holder can keep 0 to mean that it
// has no subscription.
int AdNotification::add(std::function<void()> handler) {
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
}

// An id that is not in the list, such as one already removed, changes nothing.
void AdNotification::remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

// Runs over a copy of the list, so a handler may add or remove handlers without upsetting the
// loop. A handler added during the round waits for the next one, and a handler removed during it
// is still called this time.
void AdNotification::raise() const {
    auto handlers = handlers_;
    for (const auto& h : handlers) h.second();
}

// Writes only while the facade exists and has DebugMode on; at other times the message is dropped.
// A missing log line therefore does not prove that the code was not reached.
void AdmobManager::PrintStatus(const std::string& _string, bool) const {
    AdsController* facade = AdsController::Instance.get().get();
    if (facade && facade->DebugMode) engine::log_info("###ADMOB### " + _string + " ###ADMOB###");
}

kit::ads::AdService& AdmobManager::service() {
    return engine().system<kit::ads::AdService>();
}

// Negative indices are ruled out before the cast to an unsigned type. A table of 3 accepts 0 to 2,
// and an empty table accepts nothing, so calls made before the tables are filled take the caller's
// refusal path.
bool AdmobManager::in_range(std::size_t size, int index) {
    return index >= 0 && std::size_t(index) < size;
}

// The range test must come first, because it keeps the subscript from reaching outside the vector.
bool AdmobManager::present(const std::vector<FullScreenAdPtr>& slots, int index) {
    return in_range(slots.size(), index) && slots[std::size_t(index)] != nullptr;
}

bool AdmobManager::ready(const std::vector<FullScreenAdPtr>& slots, int index) const {
    return present(slots, index) && slots[std::size_t(index)]->can_show();
}

// The null test matters: an empty slot would otherwise compare equal to a null overlay_ad().
bool AdmobManager::on_screen(const FullScreenAdPtr& ad) {
    return ad && service().overlay_ad() == ad.get();
}

// Uses find_system, whose result is tested, rather than service(), so a service that is no longer
// there is passed over. Zeroing the id keeps a second call from unsubscribing again.
void AdmobManager::on_destroy() {
    if (app_state_subscription_) {
        if (auto* s = engine().find_system<kit::ads::AdService>())
            s->unsubscribe_app_state(app_state_subscription_);
        app_state_subscription_ = 0;
    }
}

// ------------------------------------------------------------------ banner slots

void AdmobManager::Show_BannerAd(int index) {
    // Shows the view the slot already holds, or starts a load if it holds none. _bannerShowing
    // records that the banner is wanted, even before anything has loaded, so a repeated call
    // during the load stops at the "Already" check.
    PrintStatus(slot_text("Show_BannerAd [{0}] Called", index));
    if (lowRam) {
        PrintStatus("LowRAM so returning without destroy banner");
        return;
    }
    // Only _BannerAdId is checked, yet the same index goes into the views, the flags and
    // _BannerAdUnit. Those tables must be at least as long as the id table.
    if (!in_range(_BannerAdId.size(), index)) {
        PrintStatus("Banner unit at index " + std::to_string(index) + " is not configured");
        return;
    }
    std::size_t i = std::size_t(index);
    if (_bannerShowing[i]) {
        PrintStatus(
            slot_text("Already bannerShowing [{0}] because _bannerShowing[{1}]==true", index));
        return;
    }
    // Set before any load starts, because on_banner_loaded hides a banner whose flag is false when
    // it arrives.
    _bannerShowing[i] = true;
    PrintStatus("_bannerLoaded[index] at index " + std::to_string(index) + " is " +
                (_bannerLoaded[i] ? "True" : "False"));
    if (_bannerViews[i]) {
        _bannerViews[i]->show();
        PrintStatus("Banner showb at index " + std::to_string(index));
    } else if (!_bannerLoaded[i]) {
        LoadAndShow_BannerAd(index);
        PrintStatus("Banner Not Loaded at index " + std::to_string(index) + " so loading to Show");
    }
}

// Builds a new view for the slot and starts its load. It does not set _bannerShowing itself:
// Show_BannerAd does so beforehand, and a banner that loads while the flag is false is hidden on
// arrival.
void AdmobManager::LoadAndShow_BannerAd(int index) {
    PrintStatus("_Banner LoadAndShow called ");
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (!in_range(_BannerAdId.size(), index)) {
        PrintStatus("Banner unit at index " + std::to_string(index) + " is not configured");
        return;
    }
    std::size_t i = std::size_t(index);
    // A view still in the slot is destroyed first, and the method then carries on to create its
    // replacement.
    if (_bannerViews[i]) {
        Destroy_BannerAd(index);
        PrintStatus("returning Because _bannerViews[index] is not null");
    }
    _bannerAd& unit = _BannerAdUnit[i];
    // adSize is a plain number from the settings, so it may match no enumerator. Such values, like
    // collapsible, get the standard banner size.
    switch (BannerAdSize(unit.adSize)) {
        case BannerAdSize::MediumRectangle:
            unit._adsize = kit::ads::AdSize::medium_rectangle();
            break;
        case BannerAdSize::IABBanner:
            unit._adsize = kit::ads::AdSize::iab_banner();
            break;
        case BannerAdSize::Leaderboard:
            unit._adsize = kit::ads::AdSize::leaderboard();
            break;
        case BannerAdSize::adaptiveSize:
            unit._adsize = kit::ads::AdSize::anchored_adaptive(-1);
            break;
        case BannerAdSize::adaptiveCustomSize_500:
            unit._adsize = kit::ads::AdSize::anchored_adaptive(500);
            break;
        case BannerAdSize::Banner:
        case BannerAdSize::collapsible:
        default:
            unit._adsize = kit::ads::AdSize::banner();
            break;
    }
    // The position is also a plain number, and clamping keeps it within the enum's range of 0 to
    // 6: a setting of 9 becomes 6, and -1 becomes 0.
    auto view = service().create_banner(_BannerAdId[i], unit._adsize,
                                        AdPosition(std::clamp(unit._AdPosition, 0, 6)));
    // The callbacks hold this handle instead of a bare pointer and look the manager up when they
    // run, so an answer that arrives after the manager is gone does nothing.
    engine::Ref<AdmobManager> self(this);
    view->on_loaded = [self, index] {
        if (AdmobManager* m = self.get()) m->on_banner_loaded(index);
    };
    view->on_failed = [self, index](const kit::ads::AdError& error) {
        if (AdmobManager* m = self.get()) m->on_banner_failed(index, error);
    };
    view->on_paid = [self](std::optional<kit::ads::AdValue> value) {
        if (AdmobManager* m = self.get(); m && !value)
            m->PrintStatus("AdValue is null in OnAdPaid callback.");
    };
    // The view goes into its slot before load() is called. Should the answer come during that
    // call, on_banner_loaded can then find the view and hide it if it is no longer wanted.
    _bannerViews[i] = view;
    view->load({});
}

// Settles what happened while the load was under way. If Show_BannerAd(1) is followed by
// Hide_BannerAd(1) before the answer, _bannerShowing[1] is false by now, and the view is hidden
// again as soon as it has loaded.
void AdmobManager::on_banner_loaded(int index) {
    if (!in_range(_bannerLoaded.size(), index)) return;
    std::size_t i = std::size_t(index);
    _bannerLoaded[i] = true;
    if (!_bannerShowing[i]) {
        Hide_BannerAd(index);
        PrintStatus("OnBannerAdLoaded Called Hide Because _bannerShowing[index] == false");
    }
    PrintStatus("OnBannerAdLoaded");
}

// Only the loaded flag changes here; the view stays in its slot and _bannerShowing keeps its
// value.
void AdmobManager::on_banner_failed(int index, const kit::ads::AdError& error) {
    if (!in_range(_bannerLoaded.size(), index)) return;
    _bannerLoaded[std::size_t(index)] = false;
    PrintStatus("_bannerViews " + std::to_string(index) +
                " Banner ad failed to load with error: " + error.full_text());
}

void AdmobManager::Hide_BannerAd(int index) {
    PrintStatus(slot_text("Hide_BannerAd [{0}] Called", index));
    if (!in_range(_bannerShowing.size(), index)) {
        PrintStatus("Banner unit at index " + std::to_string(index) + " is not configured");
        return;
    }
    std::size_t i = std::size_t(index);
    // Cleared even when the slot has no view, so that the flag always says what the last caller
    // asked for.
    _bannerShowing[i] = false;
    if (_bannerViews[i]) {
        _bannerViews[i]->hide();
        PrintStatus("Banner Hidden at index " + std::to_string(index));
    }
}

void AdmobManager::Destroy_BannerAd(int index) {
    PrintStatus(slot_text("Destroy_BannerAd [{0}] Called", index));
    if (!in_range(_bannerViews.size(), index)) {
        PrintStatus("Banner unit at index " + std::to_string(index) + " is not configured");
        return;
    }
    std::size_t i = std::size_t(index);
    if (_bannerViews[i]) {
        _bannerViews[i]->destroy();
        _bannerViews[i] = nullptr;
        // The slot is empty now, so its placeholder comes out empty.
        PrintStatus("Destroying Banner at ");
    }
    // The flags are reset even if the slot was already empty. A leftover _bannerShowingForAllADs
    // would make the next ShowActiveBanners bring up whatever view is created in this slot later.
    _bannerLoaded[i] = false;
    _bannerShowing[i] = false;
    _bannerShowingForAllADs[i] = false;
}

// Hides banners for the length of a full-screen ad and marks each one it hid, so that
// ShowActiveBanners can restore exactly those.
void AdmobManager::HideActiveBanners() {
    PrintStatus("HideActiveBanners Called");
    bool top_only = false;
    // HideAllBannersWhenFullScreenAdShown wins over the other setting and covers every position.
    // Without it, banners are touched only for an app-open ad, and then only the top ones. That
    // case relies on isShowingAppopen being set before FullScreenAd_Shown is raised, as
    // ShowAppOpenAdIfAvailable does.
    if (!Advanced.HideAllBannersWhenFullScreenAdShown) {
        if (!Advanced.OnlyHideTopBannersWhenAppOpenShown || !isShowingAppopen) return;
        top_only = true;
    }
    for (std::size_t i = 0; i < _bannerViews.size(); ++i) {
        // Banners that are not showing are left unmarked, so one hidden on request does not
        // reappear after the ad. With slot 0 showing at Top, slot 1 showing at Bottom and slot 2
        // hidden, a top-only pass hides and marks slot 0 alone. A second pass skips it and keeps
        // its mark.
        if (!_bannerViews[i] || !_bannerShowing[i]) continue;
        auto p = AdPosition(_BannerAdUnit[i]._AdPosition);
        if (top_only && p != AdPosition::Top && p != AdPosition::TopLeft &&
            p != AdPosition::TopRight)
            continue;
        _bannerViews[i]->hide();
        _bannerShowing[i] = false;
        _bannerShowingForAllADs[i] = true;
    }
}

// Each mark is used up as its banner returns, so calling this again, or without an earlier hide,
// changes nothing.
void AdmobManager::ShowActiveBanners() {
    PrintStatus("ShowActiveBanners Called");
    for (std::size_t i = 0; i < _bannerViews.size(); ++i) {
        if (!_bannerViews[i] || !_bannerShowingForAllADs[i]) continue;
        _bannerViews[i]->show();
        _bannerShowing[i] = true;
        _bannerShowingForAllADs[i] = false;
    }
}

// ------------------------------------------------------------------ quit

void AdmobManager::application_quit() {
    // The loops follow the lengths of the ad vectors, so a manager whose tables were never filled
    // has nothing to destroy.
    for (std::size_t i = 0; i < _interstitialAd.size(); ++i) DestroyInterstitialAd(int(i));
    for (std::size_t i = 0; i < _rewardedAd.size(); ++i) DestroyRewardedAd(int(i));
    for (std::size_t i = 0; i < _rewardedInterstitialAd.size(); ++i)
        DestroyRewarded_InterstitalAd(int(i));
    for (std::size_t i = 0; i < _appOpenAd.size(); ++i) DestroyAppOpenAd(int(i));
    PrintStatus("OnApplicationQuit");
}

// The strings are the names the registry knows these members by and are separate from the C++
// identifiers, so renaming a member does not require changing its string.
REGISTER_CLASS(AdmobManager, "AdmobManager") {
    b.field("_BannerAdUnit", &AdmobManager::_BannerAdUnit)
        .field("_InterstitialAdUnit", &AdmobManager::_InterstitialAdUnit)
        .field("_RewardedAdUnit", &AdmobManager::_RewardedAdUnit)
        .field("_RewardedInterstitalAdUnit", &AdmobManager::_RewardedInterstitalAdUnit)
        .field("_AppOpenAdUnit", &AdmobManager::_AppOpenAdUnit)
        .field("_TestMode", &AdmobManager::_TestMode)
        .field("_UseMediation", &AdmobManager::_UseMediation)
        .field("_ExtraErrorLogs", &AdmobManager::_ExtraErrorLogs)
        .field("StopShowingAdsOnLowEndDevices", &AdmobManager::StopShowingAdsOnLowEndDevices)
        .field("minRamSize_GB", &AdmobManager::minRamSize_GB)
        .field("Advanced", &AdmobManager::Advanced)
        .field("CanShowAppOpen", &AdmobManager::CanShowAppOpen)
        .field("CanShowAppOpenAtStartup", &AdmobManager::CanShowAppOpenAtStartup)
        .field("_BannerAdId", &AdmobManager::_BannerAdId)
        .field("InterstitialAdId", &AdmobManager::InterstitialAdId)
        .field("RewardedAdId", &AdmobManager::RewardedAdId)
        .field("RewardedInterstitialAdId", &AdmobManager::RewardedInterstitialAdId)
        .field("_AppOpenAdId", &AdmobManager::_AppOpenAdId)
        .field("deviceRam", &AdmobManager::deviceRam)
        .field("lowRam", &AdmobManager::lowRam)
        .field("isShowingAppopen", &AdmobManager::isShowingAppopen)
        .field("startStuffLoaded", &AdmobManager::startStuffLoaded);
    // The shows that take reward and failure callbacks are not among these commands; the ones
    // listed take a slot index or nothing.
    b.command("Show_BannerAd", &AdmobManager::Show_BannerAd)
        .command("Hide_BannerAd", &AdmobManager::Hide_BannerAd)
        .command("Destroy_BannerAd", &AdmobManager::Destroy_BannerAd)
        .command("HideActiveBanners", &AdmobManager::HideActiveBanners)
        .command("ShowActiveBanners", &AdmobManager::ShowActiveBanners)
        .command("RequestAndLoadInterstitialAd", &AdmobManager::RequestAndLoadInterstitialAd)
        .command("ShowInterstitialAd", &AdmobManager::ShowInterstitialAd)
        .command("RequestAndLoadRewardedAd", &AdmobManager::RequestAndLoadRewardedAd)
        .command("RequestAndLoadRewarded_InterstitalAd",
                 &AdmobManager::RequestAndLoadRewarded_InterstitalAd)
        .command("DestroyInterstitialAd", &AdmobManager::DestroyInterstitialAd)
        .command("DestroyRewardedAd", &AdmobManager::DestroyRewardedAd)
        .command("DestroyRewarded_InterstitalAd", &AdmobManager::DestroyRewarded_InterstitalAd)
        .command("LoadAppOpenAd", &AdmobManager::LoadAppOpenAd)
        .command("ShowAppOpenAdIfAvailable", &AdmobManager::ShowAppOpenAdIfAvailable)
        .command("DestroyAppOpenAd", &AdmobManager::DestroyAppOpenAd)
        .command("OpenPrivacyOptions", &AdmobManager::OpenPrivacyOptions)
        .command("ResetConsentInformation", &AdmobManager::ResetConsentInformation)
        .command("RemoteConfigUpdate", &AdmobManager::RemoteConfigUpdate)
        .command("JsonDataUpdate", &AdmobManager::JsonDataUpdate);
    // Members that return an engine::Sequence run over time and are registered apart from the
    // commands.
    b.sequence("InitiliazeAdUnits", &AdmobManager::InitiliazeAdUnits)
        .sequence("ShowAppOpenAtStart", &AdmobManager::ShowAppOpenAtStart)
        .sequence("RequestTrackingAuthorization", &AdmobManager::RequestTrackingAuthorization);
}

}  // namespace game
