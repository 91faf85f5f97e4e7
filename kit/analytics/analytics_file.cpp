#include "kit/analytics/analytics_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace kit {

namespace {

// Read from the end of the file at start-up: far more than a line of any name the game logs.
constexpr std::streamoff kTailBytes = 64 * 1024;

std::string quoted(std::string_view text) {
    // Invalid UTF-8 in a name is written as U+FFFD rather than refused.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path path) : path_(std::move(path)) {
    recover();
}

void AnalyticsFile::recover() {
    // Non-blocking: a named pipe in the file's place must not hold start-up until a writer comes.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        ::close(fd);
        // Said once here; the writes then fail quietly until the file can be written.
        failing_ = true;
        engine::log_error("analytics: " + path_.string() +
                          " is not a regular file (a folder, pipe or device stands in its "
                          "place); events wait in memory");
        return;
    }
    const std::streamoff size = st.st_size;
    if (size <= 0) {
        ::close(fd);
        return;
    }
    std::streamoff from = std::max<std::streamoff>(0, size - kTailBytes);
    std::string tail(std::size_t(size - from), '\0');
    const bool read_whole = ::pread(fd, tail.data(), tail.size(), from) == ssize_t(tail.size());
    ::close(fd);
    if (!read_whole) return;

    std::size_t end = tail.rfind('\n');
    if (end != tail.size() - 1) {
        // A tail without any line end, in a longer file, is one line longer than the tail: it
        // cannot be told from a torn one, so the file is left as it is.
        if (end == std::string::npos && from > 0) return;
        std::streamoff whole = end == std::string::npos ? 0 : from + std::streamoff(end + 1);
        std::error_code error;
        std::filesystem::resize_file(path_, std::uintmax_t(whole), error);
        engine::log_warning(
            "analytics: " + path_.string() + " ended in a torn line" +
            (error ? ", which could not be cut off: " + error.message() : ", cut off"));
        if (end == std::string::npos) return;
        tail.resize(end + 1);
    }
    tail.pop_back();
    std::size_t start = tail.rfind('\n');
    auto last = nlohmann::json::parse(start == std::string::npos ? tail : tail.substr(start + 1),
                                      nullptr, false);
    if (last.is_object() && last.contains("session") && last["session"].is_number_unsigned())
        session_ = last["session"].get<std::uint64_t>() + 1;
}

void AnalyticsFile::append(std::string_view name, const engine::DateTime& time) {
    if (held_lines_ >= kMaxHeldLines) {
        if (!dropping_)
            engine::log_error("analytics: " + std::to_string(held_lines_) + " events wait for " +
                              path_.string() + "; later ones are not kept for the file");
        dropping_ = true;
        return;
    }
    held_ += "{\"name\":" + quoted(name) + ",\"time\":\"" + time.format() +
             "\",\"session\":" + std::to_string(session_) + "}\n";
    ++held_lines_;
}

bool AnalyticsFile::write() {
    if (held_.empty()) return true;
    auto fail = [&](const char* what) {
        if (!failing_)
            engine::log_error("analytics: cannot " + std::string(what) + " " + path_.string() +
                              ": " + std::strerror(errno) + "; " + std::to_string(held_lines_) +
                              " events wait in memory");
        failing_ = true;
        return false;
    };
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("read the size of");
    }
    if (!S_ISREG(before.st_mode)) {
        ::close(fd);
        if (!failing_)
            engine::log_error("analytics: cannot append to " + path_.string() +
                              ": not a regular file; " + std::to_string(held_lines_) +
                              " events wait in memory");
        failing_ = true;
        return false;
    }
    // A file whose last line has no end (cut short by something else than this game, or left
    // torn when it could not be cut) gets one first, so the batch starts on a fresh line.
    char last = '\n';
    if (before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) != 1) last = '\n';
    const std::string batch = last == '\n' ? held_ : "\n" + held_;
    std::size_t done = 0;
    while (done < batch.size()) {
        ssize_t n = ::write(fd, batch.data() + done, batch.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int saved = n < 0 ? errno : ENOSPC;
            // Take back a partial batch so the file keeps whole lines only.
            if (done > 0 && ::ftruncate(fd, before.st_size) != 0) saved = errno;
            ::close(fd);
            errno = saved;
            return fail("write");
        }
        done += std::size_t(n);
    }
    // Every byte was accepted by write(); a close error cannot take them back, and writing them
    // again would double the lines.
    ::close(fd);
    if (failing_) engine::log_info("analytics: " + path_.string() + " is written again");
    held_.clear();
    held_lines_ = 0;
    failing_ = dropping_ = false;
    return true;
}

}  // namespace kit
