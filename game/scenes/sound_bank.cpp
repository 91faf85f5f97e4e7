/*
 * Looks up sound clips by name, pointing the engine's SoundLibrary at the sounds folder before
 * each lookup, so callers need no setup call.
 */
#include "game/scenes/sound_bank.h"

#include "engine/audio/sound_library.h"
#include "game/scenes/city_content.h"

namespace game::sounds {

std::filesystem::path folder() {
    return city::content_dir() / "sounds";
}

engine::AudioClip clip(engine::Engine& engine, std::string_view name) {
    auto& library = engine.system<engine::SoundLibrary>();
    library.set_folder(folder());
    return library.clip(name);
}

}  // namespace game::sounds
