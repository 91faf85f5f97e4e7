// The analytics events' file: one JSON object per line,
//   {"name":"New_Event_No_3_menu_Play_Btn","time":"2026-01-05 12:00:00","session":2}
// appended in batches. A batch reaches the file in one write or (on a write error) not at all,
// so a crash loses at most the lines not yet written and leaves whole lines behind; a line torn
// by a crash in the middle of a write is cut off when the file is next opened. Each run of the
// game is a session numbered one above the last session in the file (1 for a new file). The
// writes reach the operating system, not the disk: a process crash loses nothing written, a power
// cut may. A batch always starts on a fresh line, also after a last line someone left without
// its end. A folder, pipe or device in the file's place is never waited on: one log line at start,
// and the events wait in memory as for any file that cannot be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/services.h"

namespace kit {

class AnalyticsFile {
public:
    // Lines held while the file cannot be written; later events are recorded but not kept for
    // the file (one log line says so).
    static constexpr std::size_t kMaxHeldLines = 100000;

    // Reads the last session number from the file and cuts off a torn last line.
    explicit AnalyticsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t session() const { return session_; }

    // Queues the event's line for the next write.
    void append(std::string_view name, const engine::DateTime& time);
    std::size_t held() const { return held_lines_; }
    // The last write failed; the next one retries.
    bool failing() const { return failing_; }

    // Appends every held line in one write. On failure the lines stay held, the file is left as
    // it was, and one log line is written for the whole run of failures.
    bool write();

private:
    void recover();

    std::filesystem::path path_;
    std::uint64_t session_ = 1;
    std::string held_;
    std::size_t held_lines_ = 0;
    bool failing_ = false;
    bool dropping_ = false;
};

}  // namespace kit
