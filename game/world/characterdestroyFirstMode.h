// The career bus door's walker catcher: each boarding walker (tag "character") that reaches it
// is hidden and the next seated figure of the selected bus appears, so the first walker shows
// seated figure 1. A walker with no figure left to show (more walkers than the bus has seats)
// is an authoring fault: it is hidden, counted and reported, and nothing else changes.
#pragma once

#include "engine/core/registry.h"
#include "game/career/Mode1Gameplay.h"

namespace game {

class characterdestroyFirstMode : public engine::Behaviour {
public:
    engine::Ref<Mode1Gameplay> Game;
    engine::Ref<engine::GameObject> character_destroy;
    int Count = 0;

    void trigger_enter(const engine::Contact& contact) override;
};

}  // namespace game
