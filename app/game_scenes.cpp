// The game's own scenes in busgame's catalog.
#include "app/scenes.h"
#include "game/scenes/city_scene.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/offroad_scene.h"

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
