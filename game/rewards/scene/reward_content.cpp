#include "game/rewards/scene/reward_content.h"

#include <optional>
#include <string>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "game/common/content_dir.h"

namespace game {

namespace {

namespace json = engine::json;
using json::Json;

constexpr int kMostCash = 1000000;

int cash(const Json& j, const std::string& where) {
    const int n = json::whole(j, where);
    if (n < 0 || n > kMostCash)
        json::fail(where, "expected cash from 0 to " + std::to_string(kMostCash));
    return n;
}

std::vector<int> calendar(const Json& root) {
    std::vector<int> days;
    const Json& list = json::list(json::required(root, "calendar", ""), "calendar");
    for (std::size_t i = 0; i < list.size(); ++i)
        days.push_back(cash(list[i], json::at("calendar", i)));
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
        if (sector.from < 0 || sector.to > 360 || sector.from > sector.to)
            json::fail(where, "expected 0 <= from <= to <= 360");
        sector.cash = cash(json::required(s, "cash", where), json::at(where, "cash"));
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
    try {
        return read(root);
    } catch (const json::FormatError& error) {
        engine::log_error("scene: " + json::located(source, error));
        return {};
    }
}

}  // namespace

RewardContent parse_reward_content(std::string_view text, std::string_view source) {
    Json root;
    try {
        root = json::parse(text);
        json::require_object(root, "", {"comment", "calendar", "wheel"});
    } catch (const json::FormatError& error) {
        engine::log_error("scene: " + json::located(source, error));
        if (!root.is_object()) return {};
    }
    RewardContent content;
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
    return load_reward_content(content_dir() / "rewards" / "rewards.json");
}

}  // namespace game
