// Reading a whole file that outside input names (content, a recording, a scenario, a stored
// choice): only a regular file is read, since a named pipe, a device or a folder would block
// start-up or never end, and never more than a cap, so a huge or endless file is a message
// instead of all of the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The cap for the game's own text files (content, scenarios, recordings, stored choices).
inline constexpr std::size_t kMaxTextFileBytes = 64u << 20;

// The file's bytes; nullopt with `why` saying what is wrong ("is not a regular file", "is larger
// than 64 MB", the system's reason) when it cannot be read whole.
std::optional<std::string> read_whole_file(const std::filesystem::path& file, std::string& why,
                                           std::size_t max_bytes = kMaxTextFileBytes);

// The folder for temporary files: $TMPDIR when it names a folder, else /tmp.
std::filesystem::path temp_folder();

}  // namespace engine
