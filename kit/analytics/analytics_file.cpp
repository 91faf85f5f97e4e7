#include "kit/analytics/analytics_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) return;
    std::streamoff size = in.tellg();
    if (size <= 0) return;
    std::streamoff from = std::max<std::streamoff>(0, size - kTailBytes);
    std::string tail(std::size_t(size - from), '\0');
    in.seekg(from);
    if (!in.read(tail.data(), std::streamsize(tail.size()))) return;
    in.close();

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
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("read the size of");
    }
    std::size_t done = 0;
    while (done < held_.size()) {
        ssize_t n = ::write(fd, held_.data() + done, held_.size() - done);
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
