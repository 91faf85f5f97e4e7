/*
 * Destroys an object tagged "character2" when it enters the trigger; other contacts are ignored.
 */
#include "game/career/DropCharacterDestroy.h"

#include "engine/core/engine.h"

namespace game {

void DropCharacterDestroy::trigger_enter(const engine::Contact& contact) {
    if (contact.tag == "character2") engine().destroy(*contact.other);
}

REGISTER_CLASS(DropCharacterDestroy, "DropCharacterDestroy") {}

}  // namespace game
