/*
 * Handles a contact and a key press independently: no flag links them, so a key destroys this
 * object whether or not the panel was hidden first.
 */
#include "game/world/csDestroyEffect.h"

#include "engine/input/input.h"

namespace game {

void csDestroyEffect::trigger_enter(const engine::Contact& contact) {
    if (contact.tag == "enter") compltPanel->set_active(false);
}

void csDestroyEffect::update() {
    const auto& input = engine().system<engine::Input>();
    if (input.key_pressed(engine::Key::x) || input.key_pressed(engine::Key::z) ||
        input.key_pressed(engine::Key::c))
        engine().destroy(game_object());
}

REGISTER_CLASS(csDestroyEffect, "csDestroyEffect") {
    b.field("compltPanel", &csDestroyEffect::compltPanel);
}

}  // namespace game
