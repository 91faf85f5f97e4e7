/*
 * Saves a finished play to a file and plays such a file back to see whether it ends the same way.
 * Recorder gathers the frames in memory and touches the disk only in finish, which first adds the
 * two digests. replay_recording builds a fresh engine from the recorded starting state, feeds it
 * the frames in order and computes the digests again. Both directions share store_digest and
 * events_digest, so a change to either text format makes existing recordings mismatch. The level
 * and the bus are statics outside the engine, which is why a replay ends by resetting the statics.
 */
#include "app/replay/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/key_bindings.h"
#include "app/scenes.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/event_pump.h"
#include "engine/ui/ui_system.h"
#include "game/core/play_selection.h"
#include "kit/analytics/analytics.h"

namespace app {

// Hashes one line per entry, in the order the store lists them. The type letter keeps values of
// different types apart: the integer 1 gives "i:1" and the string 1 gives "s:1".
std::string store_digest(const engine::Store& store) {
    std::string text;
    for (const auto& [key, value] : store.values()) {
        text += key + "=";
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            text += "i:" + std::to_string(*i);
        } else if (auto* f = std::get_if<float>(&value)) {
            char buf[32];
            // Nine significant digits are enough to tell any two floats apart; 0.1f becomes
            // "f:0.100000001".
            std::snprintf(buf, sizeof buf, "f:%.9g", double(*f));
            text += buf;
        } else {
            text += "s:" + std::get<std::string>(value);
        }
        text += "\n";
    }
    return engine::fnv1a_hex(text);
}

// Only the names count, so two runs whose events differ in anything else compare as equal. The
// line break after each name keeps "ab", "c" distinct from "a", "bc".
std::pair<int, std::string> events_digest(engine::Engine& e) {
    std::string names;
    const auto& events = e.system<kit::Analytics>().recorded();
    for (const auto& event : events) names += event.name + "\n";
    return {int(events.size()), engine::fnv1a_hex(names)};
}

void Recorder::add_frame(std::int64_t ticks, const std::vector<engine::PlatformEvent>& events) {
    recording_.frames.push_back({ticks, events});
}

bool Recorder::finish(engine::Engine& e, std::ostream& err) {
    recording_.store_digest = store_digest(e.store());
    std::tie(recording_.event_count, recording_.events_digest) = events_digest(e);
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << engine::write_recording(recording_);
    // The bytes may wait in the stream's buffer: a full disk shows only when they leave it.
    out.close();
    // Also catches a file that could not be opened, because the stream stays in its failed state
    // through the write and the close.
    if (out.fail()) {
        err << "busgame: cannot write the recording " << file_.string() << " ("
            << std::strerror(errno) << ")\n";
        return false;
    }
    return true;
}

int replay_recording(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string why;
    std::optional<std::string> text = engine::read_whole_file(file, why);
    if (!text) {
        err << "busgame: " << file.string() << ": cannot read the recording (" << why << ")\n";
        return 2;
    }
    engine::Recording rec;
    std::string error;
    if (!engine::parse_recording(*text, rec, error)) {
        err << "busgame: " << file.string() << ": " << error << "\n";
        return 2;
    }
    // The process id keeps replays that run at the same time out of each other's store. Ids are
    // reused, so a folder left by an earlier process is removed first.
    std::filesystem::path data_dir =
        engine::temp_folder() / ("busgame-replay-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
    int code = 0;
    // The replayed run's warnings and errors say where it went another way than the recording.
    engine::Log::instance().set_echo(true);
    {
        std::vector<std::int64_t> ticks;
        // The lengths are copied out, not moved, because the frames are needed again below for
        // their events.
        for (const auto& f : rec.frames) ticks.push_back(f.ticks);
        engine::EngineConfig config;
        config.clock = std::make_unique<engine::ReplayClock>(std::move(ticks));
        config.store_file = data_dir / "store.db";
        config.device = rec.device;
        config.seed = rec.seed;
        config.wall_clock = rec.clock;
        engine::Engine e(std::move(config));
        register_scenes(e.scenes());
        e.system<engine::ui::UiSystem>().set_screen_size(
            {float(rec.screen_width), float(rec.screen_height)});
        // Each value goes back through the setter of its own type, since the type is part of the
        // digest. This and the two statics below come before the scene is loaded, so that its
        // start-up code sees them.
        for (const auto& [key, value] : rec.stored) {
            if (auto* i = std::get_if<std::int32_t>(&value))
                e.store().set_int(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                e.store().set_float(key, *f);
            else
                e.store().set_string(key, std::get<std::string>(value));
        }
        game::PlaySelection::LevelNO = rec.level;
        game::PlaySelection::_index = rec.bus;
        // A recorded scene of "-" means the first scene by build position; anything else is loaded
        // by name.
        bool loaded = rec.scene == "-" ? e.load_scene(0) : e.load_scene(rec.scene);
        if (!loaded) {
            err << "busgame: " << file.string() << ": the recording starts in a scene this build "
                << "does not have ('" << rec.scene << "')\n";
            code = 2;
        } else {
            engine::EventPump pump(e);
            bind_game_keys(pump);
            for (const engine::RecordedFrame& f : rec.frames) {
                // Events go in before the frame they were recorded with, the same pairing that
                // add_frame stores.
                pump.apply(f.events);
                e.frame();
            }
            // Comes before the digests, so whatever quitting writes to the store or logs as an
            // event is part of the comparison.
            e.application_quit();
            std::string store = store_digest(e.store());
            auto [count, names] = events_digest(e);
            // The store is compared first, and when both differ only the store is reported.
            if (store != rec.store_digest) {
                out << "replay: the store differs (recorded " << rec.store_digest << ", replayed "
                    << store << ")\n";
                code = 1;
            } else if (count != rec.event_count || names != rec.events_digest) {
                out << "replay: the analytics events differ (recorded " << rec.event_count << " "
                    << rec.events_digest << ", replayed " << count << " " << names << ")\n";
                code = 1;
            } else {
                out << "replay: " << rec.frames.size() << " frames, the same store and the same "
                    << count << " analytics events\n";
            }
        }
    }
    // The engine and the pump are gone with the block above, so the statics and the store's folder
    // can be cleared. A scene that failed to load passes through here as well.
    engine::reset_statics();
    std::filesystem::remove_all(data_dir, ignored);
    return code;
}

}  // namespace app
