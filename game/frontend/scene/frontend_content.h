// The front end's settings file (content/frontend/frontend.json): the addresses the menu and the
// level selection open, and the prices of the garage's buses.
// Reading is strict (engine/core/json_reader.h); a faulty part is one error line and falls back to
// the built-in value for that part, so the menu always has four buses to show.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/frontend/LevelSellection.h"
#include "game/frontend/Mainmenu.h"

namespace game::frontend {

inline constexpr int kBuses = 4;

struct FrontendContent {
    MenuLinks links;
    PromotionLinks promotions;
    std::array<int, kBuses> bus_prices{};
};

FrontendContent parse_frontend_content(std::string_view json, std::string_view source);
FrontendContent load_frontend_content(const std::filesystem::path& file);
// The file the scenes read.
std::filesystem::path frontend_content_file();

}  // namespace game::frontend
