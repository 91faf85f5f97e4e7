/*
 * Turns the rewards JSON into a RewardContent with two lists, the calendar's whole numbers and the
 * wheel's sectors. Both load_reward_content forms end in parse_reward_content, which checks the
 * root and then runs one reader for each list. The readers report a fault by a FormatError, which
 * section catches and logs, so a broken wheel does not cost the calendar.
 */
#include "game/scenes/reward_content.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace game {

namespace {

namespace json = engine::json;
using json::Json;

// The range test comes before the cast, so int(n) is exact and lies within low to high: with low
// at 0, 250 passes while 2.5 and -1 are refused.
int whole_number(const Json& j, const std::string& where, int low, int high) {
    const float n = json::number(j, where);
    if (n != std::floor(n) || n < float(low) || n > float(high))
        json::fail(where, "expected a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    return int(n);
}

std::vector<int> calendar(const Json& root) {
    std::vector<int> days;
    const Json& list = json::list(json::required(root, "calendar", ""), "calendar");
    for (std::size_t i = 0; i < list.size(); ++i)
        days.push_back(whole_number(list[i], json::at("calendar", i), 0, 1000000));
    return days;
}

std::vector<WheelSector> wheel(const Json& root) {
    std::vector<WheelSector> sectors;
    const Json& list = json::list(json::required(root, "wheel", ""), "wheel");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = json::at("wheel", i);
        const Json& s = list[i];
        json::require_object(s, where, {"from", "to", "cash", "color"});
        WheelSector sector;
        sector.from = json::number(json::required(s, "from", where), json::at(where, "from"));
        sector.to = json::number(json::required(s, "to", where), json::at(where, "to"));
        // Both ends must lie within one turn and in order, so 350 to 10 is refused and a sector
        // across 0 has to be given as two; equal ends pass.
        if (sector.from < 0 || sector.to > 360 || sector.from > sector.to)
            json::fail(where, "expected 0 <= from <= to <= 360");
        sector.cash =
            whole_number(json::required(s, "cash", where), json::at(where, "cash"), 0, 1000000);
        const std::string color_at = json::at(where, "color");
        const Json& c = json::list(json::required(s, "color", where), color_at);
        if (c.size() != 3) json::fail(color_at, "expected red, green and blue");
        sector.color = {json::number(c[0], json::at(color_at, 0)),
                        json::number(c[1], json::at(color_at, 1)),
                        json::number(c[2], json::at(color_at, 2)), 1};
        sectors.push_back(sector);
    }
    return sectors;
}

// Reads one section; a fault leaves it empty with one error line.
template <class T>
T section(std::string_view source, T (*read)(const Json&), const Json& root) {
    // The list is handed over only after a full read, so a fault in the third entry also drops the
    // two before it.
    try {
        return read(root);
    } catch (const json::FormatError& error) {
        engine::log_error("scene: " + std::string(source) + ": " + error.what());
        return {};
    }
}

}  // namespace

RewardContent parse_reward_content(std::string_view text, std::string_view source) {
    // With exceptions off, malformed text yields a discarded value instead of a throw, so the one
    // test below covers both bad syntax and a root that is not an object.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log_error("scene: " + std::string(source) + ": not a JSON object");
        return {};
    }
    RewardContent content;
    // A fault found here is logged but does not stop the parse; both sections are still read.
    try {
        json::require_object(root, "the file", {"comment", "calendar", "wheel"});
    } catch (const json::FormatError& error) {
        engine::log_error("scene: " + std::string(source) + ": " + error.what());
    }
    content.calendar = section(source, &calendar, root);
    content.wheel = section(source, &wheel, root);
    return content;
}

RewardContent load_reward_content(const std::filesystem::path& file) {
    std::optional<std::string> text = json::read_file(file);
    if (!text) {
        engine::log_error("scene: " + file.string() + ": cannot be read");
        return {};
    }
    return parse_reward_content(*text, file.string());
}

RewardContent load_reward_content() {
    return load_reward_content(std::filesystem::path(BUSGAME_CONTENT_DIR) / "rewards" /
                               "rewards.json");
}

}  // namespace game
