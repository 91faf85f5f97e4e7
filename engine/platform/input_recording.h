// A recording of a play: how the run began (seed, wall clock, device answers, start scene and
// play selection, screen size), then every frame's length with the platform events applied
// before it, and at the end a digest of the final store and the analytics events. Replaying it
// headless on a clock that gives back the same frame lengths runs the same frames with the same
// inputs, so it must end with the same digests.
//
// The file is plain text, one item a line, versioned by its first line (version 1, from before
// pointer events named their finger, still reads: its pointer events are the mouse's):
//
//   busgame recording 2
//   seed 1
//   clock 2026-01-05 12:00:00
//   device 4096 lan no               memory (MB), network, mobile
//   start Gameplay 0 2               scene ("-" for build position 0), LevelNO, _index
//   screen 1280 720
//   stored "TotalCash" int 900       the store as the run found it, one key a line
//   frame 10000                      a frame of 10000 ticks (1/600000 s each)
//   key w 1                          the events before that frame, oldest first
//   pointer_down 640 360 1           x, y and the finger (0 the mouse, 1 and up touches)
//   ...
//   end 1234                         the number of frames
//   store 8c3f0e6a1b2d4c5e           FNV-1a 64 of the store's keys and values
//   events 7 02f1e4a3c5b6d789        the number of analytics events and FNV-1a 64 of their names
//
// A malformed or truncated file is refused with the line and column of the first fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"

namespace engine {

struct RecordedFrame {
    std::int64_t ticks = 0;
    std::vector<PlatformEvent> events;  // applied before the frame runs
};

struct Recording {
    std::uint32_t seed = 1;
    DateTime clock;
    Device device;
    std::string scene = "-";  // "-": build position 0
    int level = 0, bus = 0;
    int screen_width = 1280, screen_height = 720;
    std::vector<std::pair<std::string, Store::Value>> stored;  // the store at the start
    std::vector<RecordedFrame> frames;
    std::string store_digest;
    int event_count = 0;
    std::string events_digest;
};

std::string write_recording(const Recording& recording);
// False with `error` as "line L, column C: what" when the text is not a whole recording.
bool parse_recording(std::string_view text, Recording& out, std::string& error);

// FNV-1a, 64 bits, as 16 hex digits: the digests of a recording.
std::string fnv1a_hex(std::string_view bytes);

// Gives back recorded frame lengths, then 1/60 s once they are used up.
class ReplayClock final : public ClockSource {
public:
    explicit ReplayClock(std::vector<std::int64_t> ticks) : ticks_(std::move(ticks)) {}
    std::int64_t next_frame_ticks() override;

private:
    std::vector<std::int64_t> ticks_;
    std::size_t next_ = 0;
};

// Wraps a clock and remembers the length it gave for the last frame, for the recorder.
class RecordingClock final : public ClockSource {
public:
    explicit RecordingClock(std::unique_ptr<ClockSource> inner) : inner_(std::move(inner)) {}
    std::int64_t next_frame_ticks() override { return last_ = inner_->next_frame_ticks(); }
    bool live() const override { return inner_->live(); }
    std::int64_t now_ticks() const override { return inner_->now_ticks(); }
    void sleep_milliseconds(int ms) override { inner_->sleep_milliseconds(ms); }
    std::int64_t last_frame_ticks() const { return last_; }

private:
    std::unique_ptr<ClockSource> inner_;
    std::int64_t last_ = 0;
};

}  // namespace engine
