// The ad-network unit manager: one slot per configured unit in each format, holding the banner
// views and the full-screen ads of the advertising service (kit/adservice). It builds its unit
// tables once, refuses all advertising on devices with too little memory, gathers consent and
// initialises the service at start-up (AdmobManager_startup.cpp), keeps per-slot banner state so
// banners survive full-screen ads (AdmobManager_banners.cpp), loads, shows and reloads the
// full-screen formats (AdmobManager_fullscreen.cpp) and decides when an app-open ad may appear
// (AdmobManager_appopen.cpp). It sits on the persistent service object beside the facade
// (AdsController), which reaches it through its `_admobManager`.
//
// Slot indices are checked everywhere: an index outside a format's table is treated as a slot
// with no unit, and the operation takes its "empty" path.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "kit/adservice/ad_service.h"

namespace game {

enum class BannerAdSize {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    adaptiveSize = 4,
    adaptiveCustomSize_500 = 5,
    collapsible = 6,
};

struct _bannerAd {
    std::string ANDROID;
    std::string IOS;
    int _AdPosition = int(kit::ads::AdPosition::Bottom);  // Top 0 ... Center 6
    int adSize = int(BannerAdSize::Banner);               // a BannerAdSize
    kit::ads::AdSize _adsize;

    static void describe(engine::RecordBuilder<_bannerAd>& r) {
        r.field("ANDROID", &_bannerAd::ANDROID)
            .field("IOS", &_bannerAd::IOS)
            .field("_AdPosition", &_bannerAd::_AdPosition)
            .field("adSize", &_bannerAd::adSize);
    }
};

// The unit record of the full-screen formats.
struct AdUnitRecord {
    std::string ANDROID;
    std::string IOS;

    static void describe(engine::RecordBuilder<AdUnitRecord>& r) {
        r.field("ANDROID", &AdUnitRecord::ANDROID).field("IOS", &AdUnitRecord::IOS);
    }
};
using _InterstitialAd = AdUnitRecord;
using _RewardedAd = AdUnitRecord;
using _RewardedInterstitalAd = AdUnitRecord;
using _appOpen = AdUnitRecord;

struct advanced {
    bool HideAllBannersWhenFullScreenAdShown = false;
    bool OnlyHideTopBannersWhenAppOpenShown = false;

    static void describe(engine::RecordBuilder<advanced>& r) {
        r.field("HideAllBannersWhenFullScreenAdShown",
                &advanced::HideAllBannersWhenFullScreenAdShown)
            .field("OnlyHideTopBannersWhenAppOpenShown",
                   &advanced::OnlyHideTopBannersWhenAppOpenShown);
    }
};

// A parameterless notification with add and remove.
class AdNotification {
public:
    int add(std::function<void()> handler);
    void remove(int id);
    void raise() const;

private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int next_ = 1;
};

using AdCallback = std::function<void()>;

// A callback that runs `method` on `owner` only while the owner is alive: the service may answer
// after the owner's scene is gone.
template <class T>
AdCallback weak_callback(T& owner, void (T::*method)()) {
    return [target = engine::Ref<T>(owner), method] {
        if (T* t = target.get()) (t->*method)();
    };
}
using FullScreenAdPtr = std::shared_ptr<kit::ads::FullScreenAd>;

class AdmobManager : public engine::Behaviour {
public:
    static constexpr double TIMEOUT_SECONDS = 4 * 60 * 60;
    static constexpr double _appOpenDebounceTime = 2;

    // --- settings
    std::vector<_bannerAd> _BannerAdUnit;
    std::vector<_InterstitialAd> _InterstitialAdUnit;
    std::vector<_RewardedAd> _RewardedAdUnit;
    std::vector<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;
    std::vector<_appOpen> _AppOpenAdUnit;
    bool _TestMode = true;
    bool _UseMediation = false;
    bool _ExtraErrorLogs = false;
    bool StopShowingAdsOnLowEndDevices = false;
    int minRamSize_GB = 1;
    advanced Advanced;
    bool CanShowAppOpen = false;
    bool CanShowAppOpenAtStartup = false;

    // --- run-time state
    std::vector<std::string> _BannerAdId;
    std::vector<std::shared_ptr<kit::ads::BannerView>> _bannerViews;
    std::vector<bool> _bannerLoaded, _bannerShowing, _bannerShowingForAllADs;
    std::vector<std::string> InterstitialAdId, RewardedAdId, RewardedInterstitialAdId, _AppOpenAdId;
    std::vector<FullScreenAdPtr> _interstitialAd, _rewardedAd, _rewardedInterstitialAd, _appOpenAd;
    std::vector<bool> isLoadingInterstitialAd, isLoadingRewardedAd, isLoadingRewardedInterstitialAd,
        isLoadingAppopenAd;
    float deviceRam = 0;
    bool lowRam = false;
    bool isShowingAppopen = false;
    engine::DateTime _expireTime;
    // When the last app-open show was attempted; empty while none was.
    std::optional<engine::DateTime> _lastAppOpenAdShownTime;
    bool startStuffLoaded = false;

    AdNotification FullScreenAd_Shown, FullScreenAd_Closed;

    // --- lifecycle
    void awake() override;
    void start() override;
    void on_destroy() override;
    void application_quit() override;

    // --- banners
    void Show_BannerAd(int index);
    void Hide_BannerAd(int index);
    void Destroy_BannerAd(int index);
    void LoadAndShow_BannerAd(int index);
    void HideActiveBanners();
    void ShowActiveBanners();

    // --- full-screen formats
    void RequestAndLoadInterstitialAd(int index);
    void ShowInterstitialAd(int index);
    void RequestAndLoadRewardedAd(int index);
    void ShowRewardedAd(int index, AdCallback _reward, AdCallback _failed);
    void RequestAndLoadRewarded_InterstitalAd(int index);
    void ShowRewardedInterstitalAd(int index, AdCallback _reward, AdCallback _failed);
    void DestroyInterstitialAd(int index);
    void DestroyRewardedAd(int index);
    void DestroyRewarded_InterstitalAd(int index);

    // --- app open
    void LoadAppOpenAd(int index);
    void ShowAppOpenAdIfAvailable(int index);
    void DestroyAppOpenAd(int index);
    void OnAppStateChanged(kit::ads::AppState state);

    // --- consent and start-up
    void GatherConsent(AdCallback onComplete);
    void OpenPrivacyOptions();
    void ResetConsentInformation();
    void RemoteConfigUpdate();
    void JsonDataUpdate();

    // Whether the last full-screen show handed its ad to the service and the ad is on screen.
    bool last_show_on_screen() const { return last_show_on_screen_; }

    // The slot holds an ad (present), and the service says it can be shown (ready).
    static bool present(const std::vector<FullScreenAdPtr>& slots, int index);
    bool ready(const std::vector<FullScreenAdPtr>& slots, int index) const;

    void PrintStatus(const std::string& _string, bool errorLog = false) const;

    // What differs between the three full-screen formats (AdmobManager_fullscreen.cpp).
    struct Format;

    engine::Sequence InitiliazeAdUnits();
    engine::Sequence ShowAppOpenAtStart();
    engine::Sequence RequestTrackingAuthorization();

private:
    // Whether index names one of size slots.
    static bool in_range(std::size_t size, int index);
    kit::ads::AdService& service();
    void StartStuff();
    void InitializeAds();
    void OnInitializationComplete(const kit::ads::InitializationStatus* status);
    void AssignRemoteConfigValues();
    void consent_flow();
    void on_consent_form_done(std::optional<kit::ads::FormError> error);
    void write_extra_error_lines(const kit::ads::AdError& error) const;

    void request_and_load(const Format& f, int index);
    void show_full_screen(const Format& f, int index, AdCallback reward, AdCallback failed);
    void register_handlers(const Format& f, int index, kit::ads::FullScreenAd& ad);
    void full_screen_closed(const Format& f, int index);
    bool on_screen(const FullScreenAdPtr& ad);
    void on_banner_loaded(int index);
    void on_banner_failed(int index, const kit::ads::AdError& error);
    void app_open_loaded(int index, FullScreenAdPtr ad);
    void app_open_closed(int index);

    int app_state_subscription_ = 0;
    bool last_show_on_screen_ = false;
    bool ads_initialized_ = false;
};

}  // namespace game
