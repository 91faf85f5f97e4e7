// What the autopilot must know of an off-road level (see level_pilot.h): the level's route and
// volumes from the world's content, where the level takes the bus over (its stops and drop-offs),
// how slowly to take the toll plaza and the bridges, the toll panel's OK a player presses, the
// chase camera that says the driving view is on, and the completion panel it plays for.
#pragma once

#include <optional>

#include "app/autoplay/level_pilot.h"
#include "game/offroad/scene/offroad_content.h"

namespace app {

// The off-road world's content, read once from the content folder.
const game::offroad::LevelLayout* offroad_level(int level_no);

// The rules of the off-road level now loaded for LevelNO `level_no`; none without its route.
std::optional<LevelRules> offroad_rules(engine::Engine& engine, int level_no);

}  // namespace app
