// The pictures the reward panels draw with, generated once per engine into the texture library:
// the wheel's face from its sectors, its pointer, coins, seats and the calendar's day cards.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/color.h"

namespace game::reward_pictures {

// One sector of the wheel's face, clockwise from the top, in degrees.
struct FaceSector {
    float from, to;
    engine::Color color;
};

// The wheel's face: its sectors on a disc with a rim and a hub, under the sprite name returned.
std::string add_wheel_face(engine::Engine& e, const std::vector<FaceSector>& sectors);
// Fixed pictures: "reward_pointer", "reward_coin", "reward_seat", "reward_card", "reward_lock",
// "reward_locked_card", "reward_tick", "reward_disc".
void add_reward_pictures(engine::Engine& e);

}  // namespace game::reward_pictures
