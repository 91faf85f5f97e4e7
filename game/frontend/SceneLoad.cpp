/*
 * Passes control to the splash scene as soon as its own scene starts.
 */
#include "game/frontend/SceneLoad.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/core/scene_names.h"

namespace game {

void SceneLoad::start() {
    engine().load_scene(scenes::kSplash);
}

REGISTER_CLASS(SceneLoad, "SceneLoad") {}

}  // namespace game
