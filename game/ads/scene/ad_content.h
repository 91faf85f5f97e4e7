// The advertising settings file (content/ads/ads.json): the facade's settings and loading panel,
// the unit manager's settings, the ad unit ids of each format, and the address the share button
// hands on. Reading is strict and all or nothing: a file that cannot be read or holds a fault is
// one error line, and the content is the empty one (no ad units: every request then takes its
// "no unit" path).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdmobManager.h"
#include "game/ads/AdsController.h"

namespace game {

// The manager's settings as the content gives them.
struct ManagerContent {
    std::vector<_bannerAd> _BannerAdUnit;
    std::vector<AdUnitRecord> _InterstitialAdUnit, _RewardedAdUnit, _RewardedInterstitalAdUnit,
        _AppOpenAdUnit;
    bool _UseMediation = false, _ExtraErrorLogs = false, StopShowingAdsOnLowEndDevices = false;
    int minRamSize_GB = 1;
    advanced Advanced;
    bool CanShowAppOpen = false, CanShowAppOpenAtStartup = false;
};

struct AdContent {
    bool TestMode = false, DebugMode = false;
    std::vector<int> adPriority;
    _loadingAdStuff loading;
    ManagerContent settings;
    std::string share_url;  // empty: none
};

std::filesystem::path ads_content_file();
AdContent parse_ad_content(std::string_view json, std::string_view source);
AdContent load_ad_content(const std::filesystem::path& file);

}  // namespace game
