// The game's own scenes in busgame's catalog.
#include "app/scenes.h"
#include "game/career/scene/city_scene.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/offroad/scene/offroad_scene.h"

namespace app {

namespace {

void add_game_scenes(engine::SceneCatalog& catalog) {
    game::register_frontend_scenes(catalog);
    game::register_city_scene(catalog);
    game::register_offroad_scene(catalog);
}

const SceneRegistration registration(add_game_scenes);

}  // namespace

}  // namespace app
