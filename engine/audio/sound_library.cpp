/*
 * Turns a sound name into a clip. The cache answers first; otherwise the name is checked, the
 * folder is probed for a file, and the result goes into the cache even when it is empty, so a
 * failing name is probed and logged once until the folder changes.
 */
#include "engine/audio/sound_library.h"

#include <algorithm>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {

bool plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

void SoundLibrary::set_folder(std::filesystem::path folder) {
    if (folder == folder_) return;
    folder_ = std::move(folder);
    // Keys are bare names without the folder, so old entries would otherwise answer for the new
    // one.
    clips_.clear();
}

AudioClip SoundLibrary::clip(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    AudioClip made(std::string(name), AudioClip::kDefaultSampleRate, 1, {});
    if (!plain_name(name)) {
        log_error("audio: '" + std::string(name) + "' is not a sound name; its clip is empty");
    } else {
        std::filesystem::path file;
        // The order decides: with both horn.ogg and horn.wav present, horn.ogg is loaded.
        for (const char* extension : {".ogg", ".wav"}) {
            std::filesystem::path candidate = folder_ / (std::string(name) + extension);
            // With an error_code a failed probe reads as false instead of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                file = candidate;
                break;
            }
        }
        if (file.empty())
            log_error("audio: no sound file " + std::string(name) + ".ogg or .wav in " +
                      folder_.string() + "; its clip is empty");
        else
            made = load_sound(file);
    }
    clips_.emplace(std::string(name), made);
    return made;
}

}  // namespace engine
