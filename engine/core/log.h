// Development log: plain lines with a level, tagged by subsystem by convention ("store: ...").
// Lines are printed to stderr while playing and kept in memory, so tests and scenarios can search
// them. The log is one of the engine's process-wide services; it is only used from the main thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static Log& instance();

    void write(LogLevel level, std::string_view text);

    // Echo each line to stderr as it is written (on while playing, off in tests by default).
    void set_echo(bool echo) { echo_ = echo; }
    bool echo() const { return echo_; }

    const std::vector<LogLine>& lines() const { return lines_; }
    // Index of the first line at or after `from` whose text contains `needle`, or npos.
    std::size_t find(std::string_view needle, std::size_t from = 0) const;
    std::size_t find(LogLevel level, std::string_view needle, std::size_t from = 0) const;
    void clear() { lines_.clear(); }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::vector<LogLine> lines_;
    bool echo_ = false;
};

void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);

}  // namespace engine
