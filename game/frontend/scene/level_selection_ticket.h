// The ticket-sale panel of the level selection, `Ticket_Panel`: built here into the panel the
// level-selection builder made (inactive; the city level panel's Continue shows it, and the
// display on it starts the chosen level when its clock runs out).
#pragma once

#include "engine/core/engine.h"
#include "game/frontend/LevelSellection.h"

namespace game {

void build_ticket_panel(engine::Engine& e, LevelSellection& screen, engine::GameObject& panel);

}  // namespace game
