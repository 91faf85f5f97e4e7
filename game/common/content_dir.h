#pragma once

#include <filesystem>

namespace game {

// The game's content folder: the one set_content_dir() named (--content-dir), or else
// share/busgame/content beside the executable's folder (bin/../share/busgame/content), as the
// installed tree lays it out and the build tree links it.
std::filesystem::path content_dir();
void set_content_dir(std::filesystem::path dir);

}  // namespace game
