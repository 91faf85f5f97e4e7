/*
 * Appends each message to one process-wide in-memory list, echoing it to stderr when asked, and
 * searches that list by substring from a given index.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
// Keeps a long-running session from growing without bound; tests never come near it.
constexpr std::size_t kMaxLines = 200000;

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}
}  // namespace

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view text) {
    // A string_view need not end in a NUL, so its length is passed to fprintf as the precision.
    if (echo_)
        std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(text.size()), text.data());
    // Dropping the oldest 100000 lines at once keeps the costly shift of the vector rare; indices
    // returned earlier by find() then point at other lines.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.push_back({level, std::string(text)});
}

std::size_t Log::find(std::string_view needle, std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].text.find(needle) != std::string::npos) return i;
    return npos;
}

std::size_t Log::find(LogLevel level, std::string_view needle, std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].level == level && lines_[i].text.find(needle) != std::string::npos) return i;
    return npos;
}

void log_info(std::string_view text) {
    Log::instance().write(LogLevel::info, text);
}
void log_warning(std::string_view text) {
    Log::instance().write(LogLevel::warning, text);
}
void log_error(std::string_view text) {
    Log::instance().write(LogLevel::error, text);
}

}  // namespace engine
