// Recording a play and replaying it (engine/platform/input_recording.h has the file's form).
// The recorder keeps each frame's length and the events applied before it, and writes the file
// at the end with the digests of the final store and of the analytics events. A replay runs the
// recording headless, on a clock that gives back the recorded frame lengths, through an event
// pump bound like the game's, and compares the digests.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/input_recording.h"

namespace app {

std::string store_digest(const engine::Store& store);
// The analytics events of the run so far: their number and the digest of their names in order.
std::pair<int, std::string> events_digest(engine::Engine& engine);

class Recorder {
public:
    // `header` holds how the run began; its frames are added as the run goes.
    Recorder(std::filesystem::path file, engine::Recording header)
        : file_(std::move(file)), recording_(std::move(header)) {}
    void add_frame(std::int64_t ticks, const std::vector<engine::PlatformEvent>& events);
    // Writes the file with the digests of `engine` now; false after one line on `err`.
    bool finish(engine::Engine& engine, std::ostream& err);

private:
    std::filesystem::path file_;
    engine::Recording recording_;
};

// Plays the recording at `file` headless. 0: the same store and events; 1: a mismatch (one
// line says which); 2: the file cannot be read or is not a whole recording (with line and
// column).
int replay_recording(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace app
