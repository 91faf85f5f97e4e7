// The values the local advertising service trades in: the five formats, banner sizes and
// anchors, load and show errors, paid values, rewards, the initialisation status and the request
// configuration. Sizes are in density-independent units, as a phone's ad views measure them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kit::ads {

enum class AdFormat { banner, interstitial, rewarded, rewarded_interstitial, app_open };
inline constexpr int kFormatCount = 5;

// "banner", "interstitial", "rewarded", "rewardedinterstitial", "appopen".
std::string_view format_name(AdFormat format);
std::optional<AdFormat> parse_format(std::string_view text);

// The test unit the service publishes for each format: loads of it always come from the local
// test inventory.
std::string_view test_unit_id(AdFormat format);

enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdSize {
    int width = 320;  // -1: the full width of the screen
    int height = 50;
    std::string name = "Banner";

    static AdSize banner() { return {320, 50, "Banner"}; }
    static AdSize medium_rectangle() { return {300, 250, "MediumRectangle"}; }
    static AdSize iab_banner() { return {468, 60, "IABBanner"}; }
    static AdSize leaderboard() { return {728, 90, "Leaderboard"}; }
    // An anchored adaptive banner `width` wide (-1: the screen's width) for the current
    // orientation: 15 % of the width tall, kept between 50 and 90.
    static AdSize anchored_adaptive(int width);
    bool operator==(const AdSize&) const = default;
};

struct AdError {
    int code = 0;
    std::string message;
    std::string response_info;
    // "Code: <code>, Message: <message>, Response info: <response information>".
    std::string full_text() const;
};

struct AdValue {
    std::int64_t value_micros = 0;
    std::string currency_code = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// A new ad request. The local service reads nothing of it; it is kept for the record.
struct AdRequest {
    std::string keyword;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

struct InitializationStatus {
    std::map<std::string, AdapterState> adapters;  // by adapter name, in name order
};

enum class TagSetting { unspecified, no, yes };

struct RequestConfiguration {
    TagSetting tag_for_child_directed_treatment = TagSetting::unspecified;
    TagSetting tag_for_under_age_of_consent = TagSetting::unspecified;
    bool publisher_first_party_id = true;
};

}  // namespace kit::ads
