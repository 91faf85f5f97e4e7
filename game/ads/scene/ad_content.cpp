// Reading the advertising settings file, strictly and all at once (see ad_content.h).
#include "game/ads/scene/ad_content.h"

#include <array>

#include "engine/core/json_reader.h"
#include "game/common/content_dir.h"

namespace game {

namespace {

namespace json = engine::json;
using json::Json;
using json::Range;

// The ranges of the file's numbers (docs/content.md lists them).
struct Ranges {
    // The units range is applied to each format's list by itself, not to the five together, so 16
    // banners beside 16 interstitials are within it.
    Range units{0, 16, {}}, priority{0, 4, {}};
    Range countdown{0, 60, 3}, ram_gb{0, 1024, 1};
};
constexpr Ranges kRanges;

// choice() turns a name into its index here, and that index is the number stored in the banner:
// "TopRight" becomes 3. Reordering the names or inserting one changes what existing files mean.
constexpr std::array<const char*, 7> kPositions = {
    "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
// Order counts here too: "Leaderboard" is stored as 3 and "collapsible" as 6.
constexpr std::array<const char*, 7> kSizes = {
    "Banner",       "MediumRectangle",        "IABBanner",  "Leaderboard",
    "adaptiveSize", "adaptiveCustomSize_500", "collapsible"};

// Looks a name up in a table and returns its index. The match is exact, case included, so "top"
// does not find "Top". An unknown name goes to json::fail, and no number stands for it.
template <std::size_t N>
int choice(const Json& j, const std::string& where, const std::array<const char*, N>& names) {
    std::string name = json::text(j, where);
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    json::fail(where, "'" + name + "' is not one of the names it takes");
}

// The units of one format: a list of {"android", "ios"} objects, the ios id optional.
std::vector<AdUnitRecord> records(json::SectionReader& r, const Json& units,
                                  const std::string& where, std::string_view key) {
    std::vector<AdUnitRecord> out;
    // A format left out of the file is no fault; it has an empty list.
    if (!units.contains(key)) return out;
    const std::string list_at = json::at(where, key);
    const Json& list = units.at(std::string(key));
    std::size_t n = r.count(list, list_at, kRanges.units);
    for (std::size_t i = 0; i < n; ++i) {
        std::string item = json::at(list_at, i);
        // The names listed are the ones an entry may have, not the ones it must have: "ios" is
        // among them yet optional, while "android" is demanded by json::required below.
        json::require_object(list[i], item, {"android", "ios"});
        // An entry without "ios" gets an empty id there. Entries keep the file's order, so the
        // first in the list is index 0.
        out.push_back(
            {json::text(json::required(list[i], "android", item), item + ".android"),
             list[i].contains("ios") ? json::text(list[i]["ios"], item + ".ios") : std::string()});
    }
    return out;
}

// Banners have a reader of their own because each entry also needs a position and a size; the list
// is otherwise handled as in records().
std::vector<_bannerAd> banners(json::SectionReader& r, const Json& units,
                               const std::string& where) {
    std::vector<_bannerAd> out;
    if (!units.contains("banner")) return out;
    const std::string list_at = json::at(where, "banner");
    const Json& list = units["banner"];
    std::size_t n = r.count(list, list_at, kRanges.units);
    for (std::size_t i = 0; i < n; ++i) {
        std::string item = json::at(list_at, i);
        json::require_object(list[i], item, {"android", "ios", "position", "size"});
        _bannerAd b;
        b.ANDROID = json::text(json::required(list[i], "android", item), item + ".android");
        if (list[i].contains("ios")) b.IOS = json::text(list[i]["ios"], item + ".ios");
        // Both names are stored as table indexes: "Bottom" with "adaptiveSize" gives position 1
        // and size 4.
        b._AdPosition =
            choice(json::required(list[i], "position", item), item + ".position", kPositions);
        b.adSize = choice(json::required(list[i], "size", item), item + ".size", kSizes);
        out.push_back(b);
    }
    return out;
}

void read_units(json::SectionReader& r, const Json& units, const std::string& where,
                ManagerContent& m) {
    // Since a missing format is quietly read as empty, this check of the names is what tells a
    // misspelt format from one left out.
    json::require_object(units, where,
                         {"banner", "interstitial", "rewarded", "rewardedinterstitial", "appopen"});
    m._BannerAdUnit = banners(r, units, where);
    m._InterstitialAdUnit = records(r, units, where, "interstitial");
    m._RewardedAdUnit = records(r, units, where, "rewarded");
    m._RewardedInterstitalAdUnit = records(r, units, where, "rewardedinterstitial");
    m._AppOpenAdUnit = records(r, units, where, "appopen");
}

// Unlike the units, every key of this section and of its "loading" object is required.
void read_facade(json::SectionReader& r, const Json& f, AdContent& c) {
    const std::string w = "facade";
    json::require_object(f, w, {"TestMode", "DebugMode", "adPriority", "loading"});
    c.TestMode = json::flag(json::required(f, "TestMode", w), json::at(w, "TestMode"));
    c.DebugMode = json::flag(json::required(f, "DebugMode", w), json::at(w, "DebugMode"));
    const std::string priority_at = json::at(w, "adPriority");
    const Json& priority = json::required(f, "adPriority", w);
    std::size_t n = r.count(priority, priority_at, kRanges.priority);
    // The table holds one name, so each accepted entry is stored as 0. Order and repeats are kept:
    // two "AdMob" entries give {0, 0}.
    for (std::size_t i = 0; i < n; ++i)
        c.adPriority.push_back(choice(priority[i], json::at(priority_at, i), std::array{"AdMob"}));

    const std::string lw = json::at(w, "loading");
    const Json& l = json::required(f, "loading", w);
    json::require_object(
        l, lw,
        {"ShowLoadingBar", "ShowWhenLoaded", "ShowBackground", "PauseTimeScale", "CountdownTime"});
    // One key serves both the lookup and the path handed on for messages, so the two cannot drift
    // apart.
    auto loading_flag = [&](const char* key) {
        return json::flag(json::required(l, key, lw), json::at(lw, key));
    };
    c.loading.ShowLoadingBar = loading_flag("ShowLoadingBar");
    c.loading.ShowWhenLoaded = loading_flag("ShowWhenLoaded");
    c.loading.ShowBackground = loading_flag("ShowBackground");
    c.loading.PauseTimeScale = loading_flag("PauseTimeScale");
    c.loading._CountdownTime = r.whole(json::required(l, "CountdownTime", lw),
                                       json::at(lw, "CountdownTime"), kRanges.countdown);
}

void read_manager(json::SectionReader& r, const Json& m, ManagerContent& s) {
    const std::string w = "manager";
    json::require_object(
        m, w,
        {"UseMediation", "ExtraErrorLogs", "StopShowingAdsOnLowEndDevices", "minRamSize_GB",
         "HideAllBannersWhenFullScreenAdShown", "OnlyHideTopBannersWhenAppOpenShown",
         "CanShowAppOpen", "CanShowAppOpenAtStartup"});
    // Works as loading_flag does: the key is required and also names the place in messages.
    auto manager_flag = [&](const char* key) {
        return json::flag(json::required(m, key, w), json::at(w, key));
    };
    s._UseMediation = manager_flag("UseMediation");
    s._ExtraErrorLogs = manager_flag("ExtraErrorLogs");
    s.StopShowingAdsOnLowEndDevices = manager_flag("StopShowingAdsOnLowEndDevices");
    s.minRamSize_GB = r.whole(json::required(m, "minRamSize_GB", w), json::at(w, "minRamSize_GB"),
                              kRanges.ram_gb);
    // The file keeps these two switches flat beside the others, while the settings hold them in
    // the nested Advanced record.
    s.Advanced.HideAllBannersWhenFullScreenAdShown =
        manager_flag("HideAllBannersWhenFullScreenAdShown");
    s.Advanced.OnlyHideTopBannersWhenAppOpenShown =
        manager_flag("OnlyHideTopBannersWhenAppOpenShown");
    s.CanShowAppOpen = manager_flag("CanShowAppOpen");
    s.CanShowAppOpenAtStartup = manager_flag("CanShowAppOpenAtStartup");
}

}  // namespace

std::filesystem::path ads_content_file() {
    return content_dir() / "ads" / "ads.json";
}

// Fills one record section by section, then decides whether to hand it out. The sections are read
// straight into it, so after a fault it may be half filled.
AdContent parse_ad_content(std::string_view text, std::string_view source) {
    AdContent c;
    json::SectionReader r{std::string(source)};
    if (std::optional<Json> root = r.open(text, {"facade", "manager", "units", "share_url"}))
        r.read([&] {
            read_facade(r, json::section(*root, "facade"), c);
            read_manager(r, json::section(*root, "manager"), c.settings);
            read_units(r, json::section(*root, "units"), "units", c.settings);
            // The address is optional; without it share_url stays empty, which means none.
            if (root->contains("share_url"))
                c.share_url = json::text((*root)["share_url"], "share_url");
        });
    r.report();
    // A fault anywhere drops everything: a bad unit entry also discards the facade settings
    // already read, and the caller gets the defaults, with no units and an empty priority list.
    return r.faulty() ? AdContent{} : c;
}

// When no text can be read, the parser is not run and the result is the same default record as for
// a faulty file, so callers cannot tell the two apart by the value.
AdContent load_ad_content(const std::filesystem::path& file) {
    std::optional<std::string> text = json::read_content(file);
    return text ? parse_ad_content(*text, file.string()) : AdContent{};
}

}  // namespace game
