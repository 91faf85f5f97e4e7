// The ticket-sale panel of the level-selection screen and of the city level: into a full-screen
// panel (hidden until something shows it), a grid of bus seats whose sold pictures the display
// shows one by one, the "{0} Sold" count, the clock and a Next button that ends the wait at once.
// The display behaviour sits on the panel, so it starts the first time the panel is shown.
#pragma once

#include "engine/core/engine.h"
#include "game/rewards/TicketSale.h"

namespace game {

// Builds the seats, texts and Next button into `panel`.
void build_ticket_sale(engine::Engine& e, engine::GameObject& panel);
// Fills the fields of `display` (on `panel`) from what build_ticket_sale made; `control_panel`
// is the scene's control-choice panel.
void wire_ticket_sale(engine::GameObject& panel, TicketSale& display,
                      engine::GameObject* control_panel);

// Both, with a display of type Display put on the panel.
template <class Display>
Display& add_ticket_sale(engine::Engine& e, engine::GameObject& panel,
                         engine::GameObject* control_panel) {
    build_ticket_sale(e, panel);
    Display& display = panel.add_component<Display>();
    wire_ticket_sale(panel, display, control_panel);
    return display;
}

}  // namespace game
