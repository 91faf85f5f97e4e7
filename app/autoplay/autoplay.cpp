#include "app/autoplay/autoplay.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/autoplay/career_pilot.h"
#include "app/autoplay/offroad_pilot.h"
#include "engine/render/camera.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "kit/analytics/analytics.h"
#include "kit/vehicle/chase_camera.h"

namespace app {

namespace {

constexpr double kLevelBound = 600;     // game seconds a level may take
constexpr double kCompletionWait = 60;  // from the drop-off volume to the completion panel
constexpr int kLevels = 10;

// Only differences between two readings mean anything. The steady clock keeps them right when the
// system time is changed during a run.
double wall_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One level number, 1 to 10, written in plain digits.
std::optional<int> level_number(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > kLevels)
        return std::nullopt;
    return n;
}

}  // namespace

std::vector<int> parse_level_list(const std::string& text, std::string& error) {
    std::vector<int> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::size_t dash = part.find('-');
        std::optional<int> from = level_number(part.substr(0, dash));
        std::optional<int> to =
            dash == std::string::npos ? from : level_number(part.substr(dash + 1));
        if (!from || !to || *from > *to) {
            error = "--levels: '" + part + "' is not a level or range of levels 1 to 10";
            return {};
        }
        for (int n = *from; n <= *to; ++n) out.push_back(n);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

namespace {

// Counts the frames seen through the chase camera (its camera shows, from behind: the chase or
// the high view), and those where scenery hid the bus. The rig is looked for again only when the
// one found is gone or stopped showing, and then at most every half second: a walk of the whole
// scene every frame costs more than the level's physics. A level has one rig, so while the one
// found stands on an active object the walk would find it again, and is left out.
class ChaseView {
public:
    explicit ChaseView(bool keeps_clear) : keeps_clear_(keeps_clear) {}
    void count(engine::Engine& e, AutoplayLevel& row) {
        bool shows = showing(rig_.get());
        if (!shows && --search_in_ <= 0) {
            if (!rig_ || !rig_->game_object().active_in_hierarchy()) {
                rig_ = e.find_object_of_type<kit::ChaseCamera>();
                if (rig_) rig_->keep_clear = keeps_clear_;
            }
            search_in_ = kSearchEvery;
            shows = showing(rig_.get());
        }
        if (!shows || rig_->view() == kit::ChaseCamera::View::cockpit) return;
        ++row.chase_frames;
        if (rig_->target_hidden()) ++row.hidden_frames;
    }

private:
    static constexpr int kSearchEvery = 30;
    static bool showing(kit::ChaseCamera* chase) {
        engine::GameObject* eye = chase ? chase->camera_object() : nullptr;
        auto* camera = eye ? eye->get_component<engine::Camera>() : nullptr;
        return camera && camera->is_active_and_enabled();
    }
    engine::Ref<kit::ChaseCamera> rig_;
    int search_in_ = 0;
    bool keeps_clear_;
};

// What tells one mode's levels apart for the loop below.
struct Mode {
    const char* scene;
    const char* drop_off;    // the tag (prefix) of its drop-off volumes
    const char* checkpoint;  // and of its checkpoints
};

std::vector<AutoplayLevel> play_levels(
    engine::Engine& e, const std::vector<int>& levels, const AutoplayFrame& frame, const Mode& mode,
    std::optional<LevelRules> (*rules_of)(engine::Engine&, int level_no), bool chase_keeps_clear) {
    std::vector<AutoplayLevel> rows;
    std::vector<engine::PlatformEvent> events;
    for (int number : levels) {
        AutoplayLevel row;
        row.number = number;
        game::PlaySelection::LevelNO = number - 1;
        int cash_before = e.store().get_int(game::keys::TotalCash, 0);
        std::size_t events_before = e.system<kit::Analytics>().recorded().size();
        double game_start = e.time().time(), wall_start = wall_now();
        bool open = e.load_scene(mode.scene) && frame({});
        std::optional<LevelRules> rules = open ? rules_of(e, number - 1) : std::nullopt;
        if (open && rules) {
            LevelPilot pilot(e, std::move(*rules));
            ChaseView chase(chase_keeps_clear);
            double completion_seen = -1;
            while (open && e.time().time() - game_start < kLevelBound) {
                events.clear();
                pilot.before_frame(events);
                open = frame(events);
                chase.count(e, row);
                if (pilot.completed()) {
                    row.completed = true;
                    break;
                }
                // The drop-off volume reached: the level plays its alighting by itself.
                if (completion_seen < 0 && pilot.volumes_entered(mode.drop_off) > 0)
                    completion_seen = e.time().time();
                if (completion_seen >= 0 && e.time().time() - completion_seen > kCompletionWait)
                    break;
            }
            events.clear();
            pilot.release(events);
            open = open && frame(events);
            row.metres = pilot.distance_driven();
            row.checkpoints = pilot.volumes_entered(mode.checkpoint);
        }
        row.game_seconds = e.time().time() - game_start;
        row.wall_seconds = wall_now() - wall_start;
        row.cash = e.store().get_int(game::keys::TotalCash, 0) - cash_before;
        row.events = int(e.system<kit::Analytics>().recorded().size() - events_before);
        rows.push_back(row);
        if (!open) break;
    }
    return rows;
}

}  // namespace

std::vector<AutoplayLevel> autoplay_career(engine::Engine& e, const std::vector<int>& levels,
                                           const AutoplayFrame& frame, bool chase_keeps_clear) {
    return play_levels(e, levels, frame, {"Gameplay", "CmpCubeL", "CheckpointM1"}, &career_rules,
                       chase_keeps_clear);
}

std::vector<AutoplayLevel> autoplay_offroad(engine::Engine& e, const std::vector<int>& levels,
                                            const AutoplayFrame& frame, bool chase_keeps_clear) {
    return play_levels(e, levels, frame, {"OffRoad", "complete", "Checkpoint"}, &offroad_rules,
                       chase_keeps_clear);
}

void print_autoplay_table(const std::vector<AutoplayLevel>& rows, std::ostream& out) {
    out << "level  result     game time  wall time  distance  cash  checkpoints  events"
           "  chase frames  hidden\n";
    char line[200];
    for (const AutoplayLevel& r : rows) {
        std::snprintf(
            line, sizeof line, "%5d  %-9s  %7.1f s  %7.2f s  %6.0f m  %4d  %11d  %6d  %12d  %6d\n",
            r.number, r.completed ? "completed" : "FAILED", r.game_seconds, r.wall_seconds,
            double(r.metres), r.cash, r.checkpoints, r.events, r.chase_frames, r.hidden_frames);
        out << line;
    }
}

bool autoplay_passed(const std::vector<AutoplayLevel>& rows) {
    for (const AutoplayLevel& r : rows)
        if (!r.completed) return false;
    // A run without rows does not pass.
    return !rows.empty();
}

}  // namespace app
