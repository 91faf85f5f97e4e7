// The analytics service as the game meets it: log an event by name, nothing attached, nothing
// returned, callable at any time. Every event is kept in an in-memory record for this run (the
// scenario runner and tests read it) and, when the engine's store has a file, appended to
// "analytics.jsonl" beside it (analytics_file.h). The file is written in batches so a frame never
// waits on it: when kBatchSize events are held, every kFlushSeconds of unscaled time, when the
// application is paused or quits, and when the engine ends. An engine whose store lives in memory
// writes no file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "kit/analytics/analytics_file.h"

namespace kit {

struct AnalyticsEvent {
    std::string name;
    engine::DateTime time;  // the local wall clock when it was logged
};

class Analytics final : public engine::EngineSystem {
public:
    static constexpr std::size_t kBatchSize = 32;
    static constexpr double kFlushSeconds = 2;
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit Analytics(engine::Engine& engine);
    ~Analytics() override;

    // An empty name is one log line and is not an event.
    void log_event(std::string_view name);
    // Every event of this run, in order.
    const std::vector<AnalyticsEvent>& recorded() const { return recorded_; }
    // The file, or nullptr when the store has none.
    const AnalyticsFile* file() const { return file_ ? &*file_ : nullptr; }
    // Writes the held events now.
    void flush();

    void frame_end() override;
    void application_pause(bool paused) override;
    void application_quit() override { flush(); }

private:
    engine::Engine& engine_;
    std::optional<AnalyticsFile> file_;
    std::vector<AnalyticsEvent> recorded_;
    std::int64_t last_flush_ticks_;
};

// The game's one call into the service.
void log_event(engine::Engine& engine, std::string_view name);

}  // namespace kit
