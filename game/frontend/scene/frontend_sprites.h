// The front end's pictures, generated into the TextureLibrary when a front-end scene is built:
// the ten country flags of the profile ("flag_Turkey" ... "flag_None", in the profile's flag
// order), six avatars ("avatar1" ... "avatar6"), the studio's and the game's logos
// ("studio_logo", "game_logo") and small icons ("lock", "tick", "coin", "done"). Adding them again
// replaces them with the same pictures.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game::menu_ui {

void add_frontend_sprites(engine::Engine& e);

// The sprite of the profile's flag `index` (0 to 9) and avatar `index` (0 to 5).
std::string flag_sprite(int index);
std::string avatar_sprite(int index);

}  // namespace game::menu_ui
