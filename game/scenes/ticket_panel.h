// The ticket-sale panel of the level-selection screen and of the city level: a full-screen panel
// ("Ticket_Panel", hidden) with a grid of bus seats whose sold pictures the display shows one by
// one, the "{0} Sold" count, the clock and a Next button that ends the wait at once. The display
// behaviour sits on the panel, so it starts each time the panel is first shown.
#pragma once

#include "engine/core/engine.h"
#include "game/rewards/TicketSale.h"

namespace game {

// Builds the panel under `canvas` with its display of type Display and fills the display's
// fields; `control_panel` is the scene's control-choice panel.
template <class Display>
Display& build_ticket_panel(engine::Engine& e, engine::GameObject& canvas,
                            engine::GameObject* control_panel);

// The part every display shares: panel, seats, texts and the Next button, filled into `display`.
engine::GameObject& make_ticket_panel(engine::Engine& e, engine::GameObject& canvas);
void fill_ticket_display(engine::GameObject& panel, TicketSale& display,
                         engine::GameObject* control_panel);

template <class Display>
Display& build_ticket_panel(engine::Engine& e, engine::GameObject& canvas,
                            engine::GameObject* control_panel) {
    engine::GameObject& panel = make_ticket_panel(e, canvas);
    Display& display = panel.add_component<Display>();
    fill_ticket_display(panel, display, control_panel);
    return display;
}

}  // namespace game
