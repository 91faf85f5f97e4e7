/*
 * Works out the content folder: the path last set, or else one derived from the running
 * executable's location, read through Linux's /proc.
 */
#include "game/common/content_dir.h"

#include <system_error>

namespace game {
namespace {

std::filesystem::path& chosen_content_dir() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

std::filesystem::path content_dir() {
    // Tested on each call, so a folder set later still wins over the cached default, and setting
    // an empty path brings the default back.
    if (!chosen_content_dir().empty()) return chosen_content_dir();
    std::error_code error;
    // Worked out once. If the link can't be read, the path is empty and the result is the relative
    // share/busgame/content.
    static const std::filesystem::path beside_executable =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() /
        "share" / "busgame" / "content";
    return beside_executable;
}

void set_content_dir(std::filesystem::path dir) {
    chosen_content_dir() = std::move(dir);
}

}  // namespace game
