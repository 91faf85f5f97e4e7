/*
 * Records named events in memory and passes them to a file object when the store has a path. Full
 * batches, elapsed time, pausing and destruction all lead to flush.
 */
#include "kit/analytics/analytics.h"

#include "engine/core/log.h"

namespace kit {

Analytics::Analytics(engine::Engine& engine)
    : engine_(engine), last_flush_ticks_(engine.time().unscaled_ticks()) {
    const std::filesystem::path& store = engine.store().file();
    if (!store.empty()) file_.emplace(store.parent_path() / kFileName);
}

Analytics::~Analytics() {
    flush();
}

void Analytics::log_event(std::string_view name) {
    if (name.empty()) {
        engine::log_error("analytics: an event needs a name; the call is ignored");
        return;
    }
    recorded_.push_back({std::string(name), engine_.now()});
    if (!file_) return;
    file_->append(name, recorded_.back().time);
    // While writes fail, a full batch no longer triggers one, so the timer, not each new event,
    // sets the pace of retries.
    if (file_->held() >= kBatchSize && !file_->failing()) flush();
}

void Analytics::flush() {
    // Restarted even if the write fails, so the next timed attempt waits the full interval.
    last_flush_ticks_ = engine_.time().unscaled_ticks();
    if (file_) file_->write();
}

void Analytics::frame_end() {
    if (engine_.time().unscaled_ticks() - last_flush_ticks_ >=
        engine::seconds_to_ticks(kFlushSeconds))
        flush();
}

void Analytics::application_pause(bool paused) {
    if (paused) flush();
}

void log_event(engine::Engine& engine, std::string_view name) {
    engine.system<Analytics>().log_event(name);
}

}  // namespace kit
