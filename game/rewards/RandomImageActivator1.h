// The ticket-sale display of the city level's ticket panel: at the end the level controller replays
// the level (LoadingNext).
#pragma once

#include "game/rewards/TicketSale.h"

namespace game {

class Mode1Gameplay;

class RandomImageActivator1 : public TicketSale {
public:
    engine::Ref<Mode1Gameplay> game;

protected:
    void end_call() override;
};

}  // namespace game
