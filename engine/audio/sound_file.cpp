/*
 * Picks a reader by file extension and supplies the size-limited, whole-file read. Failures here
 * come back as values: an empty clip, or nullopt with a reason for the caller to log.
 */
#include "engine/audio/sound_file.h"

#include <fstream>

#include "engine/audio/ogg.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"

namespace engine {

AudioClip load_sound(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The comparison is case-sensitive, so "a.WAV" reaches the error below.
    if (extension == ".wav") return load_wav(path);
    if (extension == ".ogg") return load_ogg(path);
    log_error("audio: " + path.string() + " is neither a .wav nor an .ogg file; its clip is empty");
    return AudioClip(path.stem().string(), AudioClip::kDefaultSampleRate, 1, {});
}

std::optional<std::vector<std::uint8_t>> read_sound_bytes(const std::filesystem::path& path,
                                                          std::string& why) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        why = error.message();
        return std::nullopt;
    }
    // Tested before the buffer is allocated at that size.
    if (size > kMaxSoundFileBytes) {
        why = "larger than 32 MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // Fails if the file did not open or ends early; an empty file succeeds with no bytes.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        why = "read failed";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
