/*
 * Stores date-times as text and reads them back with the current time as fallback, so a caller
 * that compares with now sees a missing or unreadable time as already reached.
 */
#include "game/rewards/DateTimeExtension.h"

#include "engine/core/log.h"
#include "game/core/saved_keys.h"

namespace game {

void DateTimeExtension::SaveDate(engine::Engine& engine, engine::DateTime _date,
                                 std::string_view Key) {
    engine.store().set_string(Key, _date.format());
}

engine::DateTime DateTimeExtension::GetSavedDate(engine::Engine& engine) {
    return read(engine, keys::SavedDate);
}

engine::DateTime DateTimeExtension::read(engine::Engine& engine, std::string_view key) {
    const engine::DateTime now = engine.now();
    const engine::Store::Value* value = engine.store().find(key);
    if (!value) return now;
    // The store can hold values other than text. Such a value, like text that does not parse,
    // gives now with a warning, while empty text gives now silently.
    const auto* text = std::get_if<std::string>(value);
    if (text && text->empty()) return now;
    if (text)
        if (auto stored = engine::DateTime::parse(*text)) return *stored;
    const std::string shown = text ? "\"" + *text + "\"" : std::string("a number");
    engine::log_warning("rewards: \"" + std::string(key) + "\" holds " + shown +
                        ", which is not a date-time YYYY-MM-DD HH:MM:SS; read as now");
    return now;
}

}  // namespace game
