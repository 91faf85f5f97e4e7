// The ad facade as levels and screens call it: banners by slot, the interstitial, and the rewarded
// advertisement and rewarded interstitial with the action run when the reward is earned
// (game/ads/AdsController.h implements it). The facade component publishes
// itself in `AdFacade::Instance` while it lives and clears it when it goes; every caller asks
// `ad_facade()` first and skips the call when there is none, then goes on.
#pragma once

#include <functional>

#include "engine/core/statics.h"

namespace game {

class AdFacade {
public:
    static inline engine::Static<AdFacade*> Instance{nullptr};

    virtual ~AdFacade() = default;
    virtual void HideBannerAd_Admob(int index) = 0;
    virtual void ShowBannerAd_Admob(int index) = 0;
    virtual void ShowInterstitialAd_Admob(int index) = 0;
    virtual void ShowRewardedAd_Admob(int index, std::function<void()> reward) = 0;
    virtual void ShowRewardedInterstitialAd_Admob(int index, std::function<void()> reward) = 0;
};

// The live facade, or nullptr.
inline AdFacade* ad_facade() {
    return AdFacade::Instance;
}

// "banners: hide a, show b": with a facade, hide banner `hide` and then show banner `show`.
inline void switch_banners(int hide, int show) {
    if (AdFacade* ads = ad_facade()) {
        ads->HideBannerAd_Admob(hide);
        ads->ShowBannerAd_Admob(show);
    }
}

}  // namespace game
