// The ticket-sale display of the level-selection screen's ticket panel: at the end it starts the
// screen's city loading (Control_Next).
#pragma once

#include "game/rewards/TicketSale.h"

namespace game {

class LevelSellection;

class RandomImageActivator : public TicketSale {
public:
    engine::Ref<LevelSellection> levelselection;

protected:
    void end_call() override;
};

}  // namespace game
