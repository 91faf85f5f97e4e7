// The ticket-sale panel's contents: the seats that sell while its clock counts down, and the
// display that then starts the chosen level (Control_Next).
#include "game/frontend/scene/level_selection_ticket.h"

#include "game/rewards/RandomImageActivator.h"
#include "game/rewards/scene/ticket_panel.h"

namespace game {

void build_ticket_panel(engine::Engine& e, LevelSellection& screen, engine::GameObject& panel) {
    RandomImageActivator& display =
        add_ticket_sale<RandomImageActivator>(e, panel, screen.Control_Panel.get());
    display.levelselection = &screen;
}

}  // namespace game
