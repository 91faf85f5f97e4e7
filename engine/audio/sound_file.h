// Sound files on disk: reading one by its extension (".wav": wav.h, ".ogg": ogg.h) and the byte
// reading both readers share. A file that cannot be read or decoded is one "audio:" log line and
// an empty clip, named after the file's stem like every clip read from a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Files larger than this are refused: the game's clips are short effects, voices and loops.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 32u << 20;

AudioClip load_sound(const std::filesystem::path& path);
// The whole file, or nullopt with the reason in `why` (missing, unreadable, too large).
std::optional<std::vector<std::uint8_t>> read_sound_bytes(const std::filesystem::path& path,
                                                          std::string& why);

}  // namespace engine
