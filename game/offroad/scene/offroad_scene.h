// The off-road level scene: the one scene of all ten off-road levels, registered as "OffRoad"
// and, for the restart, as "Gameplay2", each at its own build position. Building it reads the
// world's content file (content/offroad/offroad.json) and adds the code-made props: the level
// controller Gameplay with every field filled, the terrain and its roads, river and bridges, the
// ten level roots (inactive; the controller shows the selected one), the four buses with their
// Player (inactive; the controller shows the selected one), cameras, sounds and the canvas. A
// missing or faulty content file is one error line; the scene is then built without what it
// lacked.
#pragma once

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

void register_offroad_scene(engine::SceneCatalog& catalog);

// The scene's builder, for the level and bus of the play selection.
void build_offroad_scene(engine::Engine& engine);
// The same from another content file (tests of faulty content).
void build_offroad_scene(engine::Engine& engine, const std::filesystem::path& map_file);

}  // namespace game
