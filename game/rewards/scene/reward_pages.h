// The pages of the menu's daily-reward panel: the 24-hour reward, the daily calendar and the
// lucky wheel, one shown at a time under three tabs inside the panel's frame. Objects are named
// after the behaviour fields they fill. The 24-hour reward's behaviour sits on an object of its
// own outside the panel ("Timer24hrs"): it starts with the menu scene and keeps counting down
// while the panel is closed. The calendar and the wheel start the first time their page shows.
#pragma once

#include "engine/core/engine.h"
#include "game/rewards/scene/reward_content.h"

namespace game {

class Mainmenu;

// Builds the pages into `frame` (1500 × 860 canvas units, centred), below its title.
void build_reward_pages(engine::Engine& e, Mainmenu& menu, engine::GameObject& frame,
                        const RewardContent& content);

}  // namespace game
