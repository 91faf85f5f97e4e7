// The manager's start-up: unit tables, the low-memory rule, consent, one initialisation of the
// advertising service, then the first loads one by one. Also the consent operations the screens
// and the test panel use, and the remote-configuration hooks, which hold no behaviour.
//
// Two status lines are the game's own wording: "Consent initialization called." after the
// consent flow has started, and "Initialization completed." or "Initialization failed: no
// status was delivered." when the service answers its initialisation.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsController.h"
#include "game/ads/ad_presets.h"
#include "kit/device/device_services.h"

namespace game {

using kit::ads::AdFormat;

namespace {

// Start-up runs as a chain that can pause for the service. start() fills the unit tables through
// StartStuff(), then goes to InitializeAds() directly or by way of the consent callbacks, and the
// service's answer starts the sequence that requests the first ads. The id, ad and loading lists
// share one index per unit, so StartStuff() must run before any load or show uses them. Callbacks
// hold an engine::Ref and test it, because an answer can arrive after the manager is gone.
constexpr double kBetweenFirstLoads = 2;  // real seconds

template <class Record>
std::vector<std::string> unit_ids(const std::vector<Record>& units, bool test_mode,
                                  AdFormat format) {
    // The result has one entry per unit in the same order, so an index into the units is also an
    // index into the ids. In test mode each entry is the test id for the format, and the
    // configured text is ignored.
    std::vector<std::string> ids;
    for (const Record& u : units) {
        if (test_mode) {
            ids.emplace_back(kit::ads::test_unit_id(format));
            continue;
        }
        std::string id = u.ANDROID;
        // Whitespace around a configured id is cut off. For "  ab " first is 2 and last is 3, so
        // substr(2, 2) gives "ab". Text that is blank throughout gives npos and becomes an empty
        // string, which keeps its place so that later indexes don't shift.
        auto first = id.find_first_not_of(" \t\r\n");
        auto last = id.find_last_not_of(" \t\r\n");
        ids.push_back(first == std::string::npos ? std::string()
                                                 : id.substr(first, last - first + 1));
    }
    return ids;
}

}  // namespace

void AdmobManager::awake() {
    // The presets go in here, before start() reads the unit lists, the test flag and the memory
    // limit.
    apply_field_presets(*this, "AdmobManager");
}

void AdmobManager::start() {
    kit::ads::AdService& ads = service();
    // This is set before StartStuff(), whose app-open loads are the first requests that could
    // raise events.
    ads.set_raise_events_on_main_thread(true);
    StartStuff();
    deviceRam = float(engine().system<kit::DeviceServices>().system_memory_mb());
    // The limit is in gigabytes and the device figure in megabytes, hence the 1024. With
    // minRamSize_GB at 2 the limit is 2048: a device reporting 1900 is low, one reporting exactly
    // 2048 is not. The rule applies only while StopShowingAdsOnLowEndDevices is set.
    if (StopShowingAdsOnLowEndDevices && deviceRam < float(minRamSize_GB) * 1024) lowRam = true;
    start_sequence("ShowAppOpenAtStart");
    // A low-memory device leaves before consent and initialisation, so the paced first loads,
    // which begin in OnInitializationComplete(), are not started from here.
    if (lowRam) return;
    if (ads.consent().can_request_ads())
        InitializeAds();
    else
        GatherConsent({});
    PrintStatus(std::string("Consent CanRequestAds is ") +
                (ads.consent().can_request_ads() ? "True" : "False"));
}

void AdmobManager::StartStuff() {
    // RequestTrackingAuthorization() also calls this method. A second pass would reassign the
    // lists below and drop the ads and loading flags they hold, so the flag lets only the first
    // one through.
    if (startStuffLoaded) return;
    startStuffLoaded = true;
    _BannerAdId = unit_ids(_BannerAdUnit, _TestMode, AdFormat::banner);
    std::size_t banners = _BannerAdId.size();
    // These four lists run parallel to _BannerAdId; a banner index is valid in one exactly when it
    // is valid in the others.
    _bannerViews.assign(banners, nullptr);
    _bannerLoaded.assign(banners, false);
    _bannerShowing.assign(banners, false);
    _bannerShowingForAllADs.assign(banners, false);

    InterstitialAdId = unit_ids(_InterstitialAdUnit, _TestMode, AdFormat::interstitial);
    _interstitialAd.assign(InterstitialAdId.size(), nullptr);
    isLoadingInterstitialAd.assign(InterstitialAdId.size(), false);

    RewardedAdId = unit_ids(_RewardedAdUnit, _TestMode, AdFormat::rewarded);
    _rewardedAd.assign(RewardedAdId.size(), nullptr);
    isLoadingRewardedAd.assign(RewardedAdId.size(), false);

    RewardedInterstitialAdId =
        unit_ids(_RewardedInterstitalAdUnit, _TestMode, AdFormat::rewarded_interstitial);
    _rewardedInterstitialAd.assign(RewardedInterstitialAdId.size(), nullptr);
    isLoadingRewardedInterstitialAd.assign(RewardedInterstitialAdId.size(), false);

    engine::Ref<AdmobManager> self(this);
    // One subscription is enough, since a second would deliver each app state change to the
    // manager twice.
    if (!app_state_subscription_)
        app_state_subscription_ = service().subscribe_app_state([self](kit::ads::AppState s) {
            if (AdmobManager* m = self.get()) m->OnAppStateChanged(s);
        });
    _AppOpenAdId = unit_ids(_AppOpenAdUnit, _TestMode, AdFormat::app_open);
    _appOpenAd.assign(_AppOpenAdId.size(), nullptr);
    isLoadingAppopenAd.assign(_AppOpenAdId.size(), false);
    // App-open units are requested here at once, one after another, and take no part in the paced
    // sequence of InitiliazeAdUnits().
    for (std::size_t i = 0; i < _AppOpenAdId.size(); ++i) {
        isLoadingAppopenAd[i] = false;
        LoadAppOpenAd(int(i));
    }
}

void AdmobManager::GatherConsent(AdCallback) {
    consent_flow();
    PrintStatus("Consent initialization called.");
}

// The flow has two asynchronous steps: update the consent information, then load and show a form
// if one is required. A failure in the first step goes straight to InitializeAds(); otherwise
// on_consent_form_done() makes that call.
void AdmobManager::consent_flow() {
    PrintStatus("Gathering consent.");
    kit::ads::ConsentRequestParameters request;
    request.tag_for_under_age_of_consent = false;
    // The test flag comes from the facade, which may be absent, in which case no debug settings
    // are sent. With TestMode on, the request is treated as coming from the EEA, so the consent
    // form can be tried from elsewhere.
    AdsController* facade = AdsController::Instance.get().get();
    if (facade && facade->TestMode)
        request.debug = kit::ads::ConsentDebugSettings{kit::ads::DebugGeography::EEA, {}};
    engine::Ref<AdmobManager> self(this);
    service().consent().update(request, [self](std::optional<kit::ads::FormError> error) {
        AdmobManager* m = self.get();
        if (!m) return;
        if (error) {
            m->InitializeAds();
            m->PrintStatus("Consent information update failed: " + error->message);
            return;
        }
        m->PrintStatus("Consent information updated successfully.");
        m->service().consent().load_and_show_consent_form_if_required(
            [self](std::optional<kit::ads::FormError> form_error) {
                if (AdmobManager* mm = self.get()) mm->on_consent_form_done(form_error);
            });
    });
}

void AdmobManager::on_consent_form_done(std::optional<kit::ads::FormError> error) {
    if (error) {
        InitializeAds();
        PrintStatus("Consent form handling failed:  " + error->message);
        return;
    }
    PrintStatus("Consent form handled successfully.");
    // The answer is read before InitializeAds() and only picks the status line printed afterwards.
    bool may = service().consent().can_request_ads();
    InitializeAds();
    PrintStatus(may ? "Consent obtained. Initializing ads..."
                    : "Consent not obtained. Ads cannot be requested.");
}

void AdmobManager::InitializeAds() {
    // Once per start-up, whatever the consent flow went through.
    if (ads_initialized_) return;
    // The flag goes up before the call to the service, so a repeated request returns early even
    // while the first is unanswered. ResetConsentInformation() therefore repeats the consent flow
    // without initialising again.
    ads_initialized_ = true;
    engine::Ref<AdmobManager> self(this);
    service().initialize([self](const kit::ads::InitializationStatus* status) {
        if (AdmobManager* m = self.get()) m->OnInitializationComplete(status);
    });
    if (!_TestMode) {
        kit::ads::RequestConfiguration configuration;
        configuration.tag_for_child_directed_treatment = kit::ads::TagSetting::no;
        configuration.tag_for_under_age_of_consent = kit::ads::TagSetting::no;
        configuration.publisher_first_party_id = false;
        service().set_request_configuration(configuration);
    }
}

void AdmobManager::OnInitializationComplete(const kit::ads::InitializationStatus* status) {
    // A null status has no adapters to list, so it is tested before the loop. An adapter in any
    // state other than NotReady is reported as initialized.
    if (_UseMediation && status) {
        for (const auto& [name, state] : status->adapters)
            PrintStatus(state == kit::ads::AdapterState::NotReady
                            ? "Adapter: " + name + " not ready."
                            : "Adapter: " + name + " is initialized.");
    }
    PrintStatus(status ? "Initialization completed."
                       : "Initialization failed: no status was delivered.");
    // The sequence is started by name, so this string must keep the same spelling as the method.
    start_sequence("InitiliazeAdUnits");
}

engine::Sequence AdmobManager::InitiliazeAdUnits() {
    // The loops count units while the loads take an index; the two agree because StartStuff() made
    // one id per unit. With two interstitial, one rewarded and one rewarded interstitial unit, the
    // requests go out at about 0, 2, 4 and 6 seconds. The wait is a fixed gap and does not depend
    // on whether the previous load has finished.
    for (std::size_t i = 0; i < _InterstitialAdUnit.size(); ++i) {
        RequestAndLoadInterstitialAd(int(i));
        co_await engine::wait_real_seconds(kBetweenFirstLoads);
    }
    for (std::size_t i = 0; i < _RewardedAdUnit.size(); ++i) {
        RequestAndLoadRewardedAd(int(i));
        co_await engine::wait_real_seconds(kBetweenFirstLoads);
    }
    for (std::size_t i = 0; i < _RewardedInterstitalAdUnit.size(); ++i) {
        RequestAndLoadRewarded_InterstitalAd(int(i));
        co_await engine::wait_real_seconds(kBetweenFirstLoads);
    }
}

engine::Sequence AdmobManager::RequestTrackingAuthorization() {
    // This does nothing if start() has already prepared the tables. The wait below makes the
    // method a sequence that ends one frame later.
    StartStuff();
    co_await engine::next_frame();
}

void AdmobManager::OpenPrivacyOptions() {
    engine::Ref<AdmobManager> self(this);
    service().consent().show_privacy_options_form([self](std::optional<kit::ads::FormError> e) {
        if (AdmobManager* m = self.get())
            m->PrintStatus(e ? "Failed to show consent privacy form with error: " + e->message
                             : std::string("Privacy form opened successfully."));
    });
}

void AdmobManager::ResetConsentInformation() {
    // The stored consent is cleared first, so that the flow started next asks afresh instead of
    // finding the earlier answer.
    service().consent().reset();
    GatherConsent({});
}

void AdmobManager::RemoteConfigUpdate() {
    PrintStatus("Remote Config: add the remote configuration module, or check TestMode");
}

void AdmobManager::JsonDataUpdate() {
    PrintStatus("Remote Config: add the remote configuration module");
}

void AdmobManager::AssignRemoteConfigValues() {
    PrintStatus("Remote Config AssignRemoteConfigValues assigned");
}

}  // namespace game
