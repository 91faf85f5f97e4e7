/*
 * Reads a file into a string after checking, through its open descriptor, that it is a regular
 * file within a byte cap. A refusal closes the descriptor, puts a phrase in `why` and returns
 * nullopt. The cap is tested on the reported size first and again as bytes arrive. A separate
 * helper picks the folder for temporary files.
 */
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string kind_of(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string size_text(std::size_t bytes) {
    // Exact multiples of 1 << 20 are shown as MB: 64u << 20 gives "64 MB", while 1500000 gives
    // "1500000 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& file, std::string& why,
                                           std::size_t max_bytes) {
    // Non-blocking, so that opening a pipe with no writer returns at once; the check below then
    // refuses it before any read could wait.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // Asking the descriptor, not the path, means the file checked is the file read, even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        // The reason is taken before close, which may overwrite errno.
        why = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "is " + kind_of(st.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    if (std::uintmax_t(st.st_size) > max_bytes) {
        why = "is larger than " + size_text(max_bytes);
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    // The size is just a reservation; the loop ends when read returns 0.
    text.reserve(std::size_t(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same cap.
        if (text.size() + std::size_t(n) > max_bytes) {
            why = "is larger than " + size_text(max_bytes);
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

std::filesystem::path temp_folder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

}  // namespace engine
