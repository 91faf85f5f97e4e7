/*
 * Registers its object with the engine once, at start, to outlive scene loads.
 */
#include "game/world/KeepAcrossScenes.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace game {

void KeepAcrossScenes::start() {
    engine().dont_destroy_on_load(game_object());
}

REGISTER_CLASS(KeepAcrossScenes, "KeepAcrossScenes") {}

}  // namespace game
