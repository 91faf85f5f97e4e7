/*
 * Keeps a root object alive across scene loads; an object with a parent is left alone.
 */
#include "game/ads/PluginManager.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace game {

void PluginManager::awake() {
    if (!game_object().transform().parent()) engine().dont_destroy_on_load(game_object());
}

REGISTER_CLASS(PluginManager, "PluginManager") {}

}  // namespace game
