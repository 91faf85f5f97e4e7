/*
 * Maps ad formats to their names and test units through one table, works out the size of adaptive
 * banners and words an error as text.
 */
#include "kit/adservice/ad_types.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit::ads {

namespace {

struct FormatEntry {
    AdFormat format;
    std::string_view name;
    std::string_view test_unit;
};

// The lookups by format index this table with the enum's value, so the rows must stay in the order
// of AdFormat.
constexpr std::array<FormatEntry, kFormatCount> kFormats = {{
    {AdFormat::banner, "banner", "local-test/banner"},
    {AdFormat::interstitial, "interstitial", "local-test/interstitial"},
    {AdFormat::rewarded, "rewarded", "local-test/rewarded"},
    {AdFormat::rewarded_interstitial, "rewardedinterstitial", "local-test/rewarded-interstitial"},
    {AdFormat::app_open, "appopen", "local-test/app-open"},
}};

}  // namespace

std::string_view format_name(AdFormat format) {
    return kFormats[std::size_t(format)].name;
}

std::optional<AdFormat> parse_format(std::string_view text) {
    // The match is exact, including case.
    for (const FormatEntry& e : kFormats)
        if (e.name == text) return e.format;
    return std::nullopt;
}

std::string_view test_unit_id(AdFormat format) {
    return kFormats[std::size_t(format)].test_unit;
}

AdSize AdSize::anchored_adaptive(int width) {
    int reference = width > 0 ? width : 400;
    // Width 320 gives 48, raised to 50; 400 gives 60; 728 gives about 109, cut to 90. A width of
    // zero or less is measured as 400 but returned unchanged.
    int height = std::clamp(int(std::lround(reference * 0.15)), 50, 90);
    return {width, height,
            width > 0 ? "AnchoredAdaptive" + std::to_string(width)
                      : std::string("AnchoredAdaptiveFullWidth")};
}

std::string AdError::full_text() const {
    return "Code: " + std::to_string(code) + ", Message: " + message +
           ", Response info: " + (response_info.empty() ? "null" : response_info);
}

}  // namespace kit::ads
