/*
 * Turns the rewards JSON into a RewardContent. The file is read as text, its root is opened
 * against the permitted keys, and the calendar and wheel are then read as two separate sections
 * through one SectionReader, which gathers the faults and reports them at the end. A caller gets a
 * usable value in every case handled here, with empty lists where there was nothing to read.
 */
#include "game/rewards/scene/reward_content.h"

#include <optional>
#include <string>

#include "engine/core/json_reader.h"
#include "game/common/content_dir.h"

namespace game {

namespace {

namespace json = engine::json;
using json::Json;
using json::Range;
using json::SectionReader;

// The ranges of the file's numbers (docs/content.md lists them); one outside is moved to the
// nearest end, and a calendar or wheel longer than its range keeps its first entries.
struct Ranges {
    Range days{0, 60, {}}, cash{0, 1000000, {}};
    Range sectors{0, 24, {}}, angle{0, 360, {}}, colour{0, 1, {}};
};
constexpr Ranges kRanges;

// Fills a local list and hands it over at the end, so a fault that leaves the function early
// leaves the content's own list empty and not half filled.
std::vector<int> calendar(SectionReader& r, const Json& root) {
    std::vector<int> days;
    const Json& list = json::section(root, "calendar");
    std::size_t n = r.count(list, "calendar", kRanges.days);
    for (std::size_t i = 0; i < n; ++i)
        days.push_back(r.whole(list[i], json::at("calendar", i), kRanges.cash));
    return days;
}

std::vector<WheelSector> wheel(SectionReader& r, const Json& root) {
    std::vector<WheelSector> sectors;
    const Json& list = json::section(root, "wheel");
    std::size_t n = r.count(list, "wheel", kRanges.sectors);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string where = json::at("wheel", i);
        const Json& s = list[i];
        json::require_object(s, where, {"from", "to", "cash", "color"});
        auto value = [&](const char* key, const Range& range) {
            return r.number(json::required(s, key, where), json::at(where, key), range);
        };
        WheelSector sector;
        sector.from = value("from", kRanges.angle);
        sector.to = value("to", kRanges.angle);
        // Compared after both angles were moved into 0 to 360. A sector across the top, such as
        // 330 to 30, fails here and has to be written as two: 330 to 360 and 0 to 30.
        if (sector.from > sector.to) json::fail(json::at(where, "to"), "below from");
        sector.cash =
            r.whole(json::required(s, "cash", where), json::at(where, "cash"), kRanges.cash);
        const std::string color_at = json::at(where, "color");
        const Json& c = json::list(json::required(s, "color", where), color_at);
        if (c.size() != 3) json::fail(color_at, "expected red, green and blue");
        // The file gives three channels; the fourth, alpha, is fixed at 1, so sectors are opaque.
        sector.color = {r.number(c[0], json::at(color_at, 0), kRanges.colour),
                        r.number(c[1], json::at(color_at, 1), kRanges.colour),
                        r.number(c[2], json::at(color_at, 2), kRanges.colour), 1};
        sectors.push_back(sector);
    }
    return sectors;
}

}  // namespace

RewardContent parse_reward_content(std::string_view text, std::string_view source) {
    RewardContent content;
    SectionReader r{std::string(source)};
    if (std::optional<Json> root = r.open(text, {"comment", "calendar", "wheel"})) {
        // Separate reads keep the sections independent: a fault in the calendar does not stop the
        // wheel from being read.
        r.read([&] { content.calendar = calendar(r, *root); });
        r.read([&] { content.wheel = wheel(r, *root); });
    }
    r.report();
    return content;
}

RewardContent load_reward_content(const std::filesystem::path& file) {
    std::optional<std::string> text = json::read_content(file);
    return text ? parse_reward_content(*text, file.string()) : RewardContent{};
}

RewardContent load_reward_content() {
    return load_reward_content(content_dir() / "rewards" / "rewards.json");
}

}  // namespace game
