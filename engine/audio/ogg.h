// Reading Ogg Vorbis files (the game's music, voices and longer loops), decoded whole into a
// clip of 16-bit samples by stb_vorbis. Before decoding, the Ogg pages are walked and their
// checksums checked, so a truncated or damaged file is refused as a whole rather than played up
// to a click: one "audio:" log line saying what is wrong, and an empty (silent) clip. A reader
// never throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// Streams longer than this are refused (the game's longest loop is well under a minute).
inline constexpr double kMaxOggSeconds = 600;

// The clip in an .ogg file, named after the file's stem.
AudioClip load_ogg(const std::filesystem::path& path);
// The clip in the bytes of an Ogg Vorbis file; `origin` names the bytes in log lines.
AudioClip parse_ogg(std::string name, std::span<const std::uint8_t> bytes, std::string_view origin);

}  // namespace engine
