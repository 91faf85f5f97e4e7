// The front end's scenes: start-up (build position 0), the splash (1), the menu scene "Garage"
// (main menu, garage, profile and reward panels) and the level selection "LevelSellection".
#pragma once

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

void register_frontend_scenes(engine::SceneCatalog& catalog);

void build_startup_scene(engine::Engine& e);
void build_splash_scene(engine::Engine& e);
void build_garage_scene(engine::Engine& e);
void build_level_selection_scene(engine::Engine& e);

}  // namespace game
