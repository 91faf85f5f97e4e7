// The content of the menu's reward panels (content/rewards/rewards.json): the cash of each
// calendar day and the lucky wheel's sectors. A file that cannot be read, or a section with a
// fault, is one error line "content: <file>: <place>: <what>"; that section is then empty (a
// calendar without days, a wheel whose every stop pays 0), and the rest of the menu is built as
// usual.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace game {

struct WheelSector {
    float from = 0, to = 0;  // the wheel's stopping angle, degrees
    int cash = 0;
    engine::Color color;
};

struct RewardContent {
    std::vector<int> calendar;
    std::vector<WheelSector> wheel;
};

RewardContent parse_reward_content(std::string_view json, std::string_view source);
RewardContent load_reward_content(const std::filesystem::path& file);
// content/rewards/rewards.json
RewardContent load_reward_content();

}  // namespace game
