// Reading sound files: RIFF/WAVE files of 16-bit integer PCM, 1 to 8 channels (the format the
// game's small sound files are shipped in), and writing them. Anything else - another encoding, a
// truncated or malformed file, an unreadable path - is one "audio:" log line and an empty clip; a
// reader never throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// The clip in a WAV file, named after the file's stem.
AudioClip load_wav(const std::filesystem::path& path);
// The clip in the bytes of a WAV file; `origin` names the bytes in log lines.
AudioClip parse_wav(std::string name, std::span<const std::uint8_t> bytes, std::string_view origin);

// A 16-bit PCM WAV file of interleaved `samples`, as bytes or written to `path` (false, after a
// log line, when it cannot be written).
std::vector<std::uint8_t> wav_bytes(int sample_rate, int channels,
                                    std::span<const std::int16_t> samples);
bool write_wav(const std::filesystem::path& path, int sample_rate, int channels,
               std::span<const std::int16_t> samples);

}  // namespace engine
