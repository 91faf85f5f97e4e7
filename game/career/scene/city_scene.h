// The city level scene of the career: the one scene of all ten city levels, registered as
// "Gameplay" and "GamePlay" at build position 4. Building it reads the map content file
// (content/career/city.json) and adds the code-made props: it creates the level controller
// Mode1Gameplay with every field filled, the ten level roots (inactive; the controller shows the
// selected one), the four buses with their Mode1Player (inactive; the controller shows the
// selected one), cameras, timelines, sounds, the canvas and the render settings. A missing or
// faulty content file is one error line; the scene is then built without what it lacked.
#pragma once

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

void register_city_scene(engine::SceneCatalog& catalog);

// The scene's builder, for the level and bus of the play selection.
void build_city_scene(engine::Engine& engine);
// The same from another map file (tests of faulty content).
void build_city_scene(engine::Engine& engine, const std::filesystem::path& map_file);

}  // namespace game
