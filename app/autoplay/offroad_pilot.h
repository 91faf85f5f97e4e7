// The autopilot of an off-road level: plays it on screen as a player would, through the player's
// own inputs only. It follows the level's route from the world's content with the vehicle kit's
// driver (kit/autopilot), slows for the toll plaza and the bridges, stops inside the stop and
// drop-off volumes, and presses the toll panel's OK through the UI's pointer path. It waits out
// the intro and the stop scenes: while the chase camera is off or the level holds the bus (a
// heavy drag) it lets go of every control.
//
// Call before_frame() before each frame: it reads the scene and answers the platform events a
// player's pad and finger would send for that frame, as the career's pilot does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "game/scenes/offroad_content.h"
#include "kit/autopilot/route_driver.h"

namespace app {

class OffroadPilot {
public:
    OffroadPilot(engine::Engine& engine, const game::offroad::LevelLayout& layout);

    void before_frame(std::vector<engine::PlatformEvent>& out);
    // The completion panel shows.
    bool completed() const;
    // Drive on only until the bus has entered the next volume tagged `tag` (then stand); a tag
    // with no such volume left is never reached. Empty: drive the whole level.
    void set_goal(std::string tag);
    bool goal_reached() const;
    void release(std::vector<engine::PlatformEvent>& out);

    float distance_driven() const { return distance_; }
    // Volumes entered so far whose tag starts with `tag`.
    int volumes_entered(std::string_view tag) const;

private:
    struct Volume {
        std::string tag;
        float distance;
        std::shared_ptr<bool> entered;
        bool stop;
    };
    void attach_probes();
    bool player_has_control() const;
    void plan_stop();
    void press(engine::GameObject* button, std::vector<engine::PlatformEvent>& out);

    engine::Engine& e_;
    int level_no_;
    kit::RouteDriver driver_;
    kit::GamepadFeed pad_;
    std::vector<Volume> volumes_;
    std::string goal_;
    int goal_index_ = -1;  // in volumes_; -1: none left to reach
    std::optional<engine::Vec3> last_position_;
    float distance_ = 0;
    bool located_ = false;
    int standing_frames_ = 0;
    float stop_nudge_ = 0;
};

// The off-road world's content, read once from the content folder.
const game::offroad::LevelLayout* offroad_level(int level_no);

}  // namespace app
