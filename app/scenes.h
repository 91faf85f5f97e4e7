// Every scene busgame can load: the game's own and the proving grounds that QA scenarios and
// the engine's tests run on. A file that adds scenes declares
//   const app::SceneRegistration registration(add_my_scenes);
// and add_my_scenes(catalog) registers its builders.
#pragma once

#include "engine/core/scene.h"

namespace app {

struct SceneRegistration {
    explicit SceneRegistration(void (*add)(engine::SceneCatalog&));
};

void register_scenes(engine::SceneCatalog& catalog);

}  // namespace app
