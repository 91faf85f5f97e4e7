// The ticket-sale panel's contents: a card with its title and the button that starts the
// chosen level (Control_Next), as the ticket-sale display leaves it when its countdown ends.
#include "game/scenes/level_selection_ticket.h"
#include "game/scenes/frontend_ui.h"

namespace game {

using namespace menu_ui;

void build_ticket_panel(engine::Engine& e, LevelSellection& screen, engine::GameObject& panel) {
    GameObject& box = card(e, "Frame", panel, {0, 0}, {1200, 800});
    text(e, "Title", box, {0, 320}, {1000, 100}, "Tickets", 64);
    button(e, "Control_Next", box, {0, -300}, {420, 130}, "Drive", colours::kGo)
        .add_persistent_listener(screen, "LevelSellection", "Control_Next");
}

}  // namespace game
