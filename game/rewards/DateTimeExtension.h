// The reward timers' date-times in the store: local date-times from the engine's wall clock,
// kept as text exact to the second in one form that does not depend on the device's language
// ("2026-01-05 12:00:00"), so a text written on one device reads back the same on any other.
// A stored text that cannot be read back counts as absent (now), with one warning naming the key
// and the text, so a damaged timer never locks a reward panel; the next claim rewrites the key.
// Also the parts of a time left that the reward panels show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/services.h"

namespace game {

struct DateTimeExtension {
    // Writes `_date` as text under `Key`.
    static void SaveDate(engine::Engine& engine, engine::DateTime _date, std::string_view Key);
    // The date-time under "SavedDate"; now when the key is absent or cannot be read back.
    static engine::DateTime GetSavedDate(engine::Engine& engine);
    // The date-time under `key`; now when the key is absent, empty or cannot be read back.
    static engine::DateTime read(engine::Engine& engine, std::string_view key);
};

// A stretch of time in whole seconds, negative when the moment has passed. Its parts are those of
// a clock face: whole days apart, hours 0 to 23, minutes and seconds 0 to 59 (all negative or 0
// for a negative span).
struct TimeLeft {
    std::int64_t total_seconds = 0;

    static TimeLeft between(engine::DateTime from, engine::DateTime to) {
        return {to.to_seconds() - from.to_seconds()};
    }
    int hours() const { return int(total_seconds / 3600 % 24); }
    int minutes() const { return int(total_seconds / 60 % 60); }
    int seconds() const { return int(total_seconds % 60); }
};

}  // namespace game
