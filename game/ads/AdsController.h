// The ad facade: the one component every screen asks for an advertisement. Banners by slot,
// interstitials, rewarded ads and rewarded interstitials, each at once or behind a loading panel
// with a countdown in real time (AdsController_countdowns.cpp), the all-network variants that
// walk `adPriority`, the MAX and VideoNet stubs (AdsController_stubs.cpp) and the test helpers.
// Around the ads it adds the loading panel, the pausing of game time, the fall-back from a
// rewarded ad to a rewarded interstitial, the reward and failure callbacks, and the backdrop
// shown while banners are hidden for a full-screen ad. The ad objects and the calls into the
// service belong to the unit manager (AdmobManager).
//
// Screens call it through `Instance` and only while it exists; reward and failure callbacks
// should hold their owners by weak handle (weak_callback below), since the owner's scene may be
// gone when the service answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/ads/AdmobManager.h"
#include "game/core/ad_facade.h"

namespace game {

enum class AdNetwork { AdMob = 0 };

struct _loadingAdStuff {
    bool ShowLoadingBar = false;
    bool ShowWhenLoaded = false;
    bool ShowBackground = true;
    bool PauseTimeScale = true;
    int _CountdownTime = 3;
    engine::Ref<engine::GameObject> _Timer_Panel;
    engine::Ref<engine::GameObject> _FullScreenBackGround;
    engine::Ref<engine::ui::Text> _CountdownDisplay;
    engine::Ref<engine::GameObject> LoadingType_Integer;
    engine::Ref<engine::GameObject> LoadingType_Bar;
    engine::Ref<engine::ui::Slider> Loading_Bar;
    engine::Ref<engine::GameObject> BlackBackgroundImageForBanners;

    static void describe(engine::RecordBuilder<_loadingAdStuff>& r);
};

class AdsController : public engine::Behaviour, public AdFacade {
public:
    static inline engine::Static<engine::Ref<AdsController>> Instance{nullptr};

    bool TestMode = true;
    bool DebugMode = false;
    engine::Ref<AdmobManager> _admobManager;
    std::vector<int> adPriority;  // AdNetwork values
    _loadingAdStuff _LoadingAdStuff;
    bool ShowLoadingBar_Defualt = false;
    bool ShowWhenLoaded_Defualt = false;
    bool ShowBackground_Defualt = true;
    bool PauseTimeScale_Defualt = true;
    engine::ui::UiEvent<> OnShowInterstitialAd, OnShowRewardedAd, OnShowRewardedInterstitialAd,
        OnShowAppOpen;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void on_destroy() override;

    // --- banners, AdMob
    void ShowBannerAd_Admob(int index) override;
    void HideBannerAd_Admob(int index) override;
    void DestroyBannerAd_Admob(int index);
    void HideAllBanners_Admob();
    void HideAllBanners_ALL();

    // --- interstitials, AdMob
    void ShowInterstitialAd_Admob(int index) override;
    void ShowInterstitialAd_Loading_Admob(int index);
    void ShowInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                 bool showwhenloaded, bool showbackground,
                                                 bool pausetimescale);
    void ShowInterstitialAd_All(int index);
    void ShowInterstitialAd_Loading_All(int index);
    void ShowInterstitialAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                               bool showbackground, bool pausetimescale);

    // --- rewarded, AdMob (the failure callback may be left out)
    void ShowRewardedAd_Admob(int index, AdCallback _reward) override;
    void ShowRewardedAd_Admob(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedAd_Loading_Admob(int index, AdCallback _reward, AdCallback _failed = {});
    void ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                             bool showbackground, bool pausetimescale,
                                             AdCallback _reward, AdCallback _failed = {});
    void ShowRewardedAd_All(int index, AdCallback reward, AdCallback failed = {});
    void ShowRewardedAd_Loading_All(int index, AdCallback _reward, AdCallback _failed = {});
    void ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                           bool showbackground, bool pausetimescale,
                                           AdCallback _reward, AdCallback _failed = {});

    // --- rewarded interstitials, AdMob
    void ShowRewardedInterstitialAd_Admob(int index, AdCallback _reward) override;
    void ShowRewardedInterstitialAd_Admob(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_Loading_Admob(int index, AdCallback _reward,
                                                  AdCallback _failed = {});
    void ShowRewardedInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                         bool showwhenloaded, bool showbackground,
                                                         bool pausetimescale, AdCallback _reward,
                                                         AdCallback _failed = {});

    // --- MAX stubs
    void ShowBannerAd_Max(int index);
    void HideBannerAd_Max(int index);
    void HideAllBanners_Max();
    void ShowInterstitialAd_Max(int index);
    void ShowInterstitialAd_Loading_Max(int index);
    void ShowRewardedAd_Max(int index, AdCallback _reward, AdCallback _failed = {});
    void ShowRewardedAd_Loading_Max(int index, AdCallback _reward, AdCallback _failed = {});
    void ShowRewardedAd_Loading_Max_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                           bool showbackground, bool pausetimescale,
                                           AdCallback _reward, AdCallback _failed = {});
    void ShowDebugger_Max();

    // --- VideoNet stubs
    void ShowBannerAd_VideoNet(int index);
    void HideBannerAd_VideoNet(int index);
    void DestroyBannerAd_VideoNet(int index);
    void ShowInterstitialAd_VideoNet(int index);
    void ShowInterstitialAd_Loading_VideoNet(int index);
    void ShowInterstitialAd_Loading_VideoNet_Custom(int index, bool showloadingbar,
                                                    bool showwhenloaded, bool showbackground,
                                                    bool pausetimescale);
    void ShowRewardedAd_VideoNet(int index, AdCallback _reward, AdCallback _failed = {});
    void ShowRewardedAd_Loading_VideoNet(AdCallback _reward, AdCallback _failed);
    void ShowRewardedAd_Loading_VideoNet_Custom(bool showloadingbar, bool showwhenloaded,
                                                bool showbackground, bool pausetimescale,
                                                AdCallback _reward, AdCallback _failed);

    // --- test helpers
    void Test_ShowReward_Admob();
    void Test_ShowRewardLoading_Admob();
    void Test_ShowRewardInter_Admob();
    void Test_ShowRewardInterLoading_Admob();
    void Test_ShowReward_All(int index);
    void Test_ShowRewardedAd_Loading_All(int index);
    void Test_ShowReward_Max();
    void Test_ShowRewardedAd_Loading_Max();
    void Test_ShowReward_VideoNet();
    void Test_ShowRewardedAd_Loading_VideoNet();

    void scenechange();

    // Banners around full-screen ads (subscribed to the manager while enabled).
    void HideActiveBanners_All();
    void ShowActiveBanners_All();

    void PrintStatus(const std::string& _string, bool errorLog = false) const;

private:
    enum class Countdown {
        interstitial,
        rewarded,
        rewarded_interstitial,
        all_interstitial,
        all_rewarded
    };

    void SetDefaultLoadingValues();
    void SetCustomLoadingValues(bool showloadingbar, bool showwhenloaded, bool showbackground,
                                bool pausetimescale);
    void ShowRewarded_Admob(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitial_Admob(int index, AdCallback _reward, AdCallback _failed);
    void LoadingType();
    engine::Sequence UpdateLoadingBar();
    engine::Sequence CountdownSequence(Countdown kind, int index, AdCallback reward,
                                       AdCallback failed);
    void request_countdown_loads(Countdown kind, int index);
    bool awaited_ad_present(Countdown kind, int index) const;
    void show_after_countdown(Countdown kind, int index, AdCallback reward, AdCallback failed);
    void set_backdrop(bool shown);
    AdCallback status_reward(std::string line);

    int shown_subscription_ = 0, closed_subscription_ = 0;
};

}  // namespace game
