// What the autopilot must know of a career level (see level_pilot.h): the level's route and
// volumes from the map content, where the level takes the bus over (its stops and drop-off), how
// slowly to pass its barriers and toll plaza, the buttons a player presses (the engine button,
// the toll plaza's OK) and the completion panel it plays for.
#pragma once

#include <optional>

#include "app/autoplay/level_pilot.h"
#include "game/career/scene/city_content.h"

namespace app {

// The map of the career's levels, read once from the content folder.
const game::city::LevelLayout* career_level(int level_no);

// The rules of the career level now loaded for LevelNO `level_no`; none without its route.
std::optional<LevelRules> career_rules(engine::Engine& engine, int level_no);

}  // namespace app
