// The sound files of the game's content by name: the clip "horn" is horn.ogg or horn.wav in the
// library's folder, read on first use and kept for the life of the engine, so every source that
// asks for it shares one sample buffer. A name with no readable file gives an empty clip of that
// name (and one log line the first time), so a missing file is silence, never a failure.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

class SoundLibrary final : public EngineSystem {
public:
    explicit SoundLibrary(Engine&) {}

    const std::filesystem::path& folder() const { return folder_; }
    // Where the files are; clips read from another folder are forgotten.
    void set_folder(std::filesystem::path folder);

    // Names are file stems of letters, digits, '_' and '-'; anything else (a path, "..") is
    // refused with a log line, so a name can never reach outside the folder.
    AudioClip clip(std::string_view name);

private:
    std::filesystem::path folder_;
    std::map<std::string, AudioClip, std::less<>> clips_;
};

}  // namespace engine
