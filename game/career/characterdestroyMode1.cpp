/*
 * Sorts arriving walkers by contact tag: a hidden one stays in the scene, reachable through
 * character_destroy until the next replaces it there, while a destroyed one is gone and
 * character_stopL6 is shown instead.
 */
#include "game/career/characterdestroyMode1.h"

#include "engine/core/engine.h"

namespace game {

void characterdestroyMode1::trigger_enter(const engine::Contact& contact) {
    if (contact.tag == "character") {
        character_destroy = contact.other;
        contact.other->set_active(false);
    } else if (contact.tag == "character1") {
        engine().destroy(*contact.other);
        character_stopL6->set_active(true);
    }
}

REGISTER_CLASS(characterdestroyMode1, "characterdestroyMode1") {
    b.field("character_destroy", &characterdestroyMode1::character_destroy)
        .field("character_stopL6", &characterdestroyMode1::character_stopL6);
}

}  // namespace game
