// The autopilot of a level: plays it on screen as a player would, through the player's own inputs
// only. It follows the level's route with the vehicle kit's driver (kit/autopilot), slows where
// the level's rules say (corners always; barriers, toll plazas, bridges), stops inside the volumes
// where the level takes the bus over (stops and drop-offs), and presses the on-screen buttons a
// player must press (the engine button, a toll plaza's OK) through the UI's pointer path. It waits
// out openings and boardings: while the level holds the bus (a heavy drag, the engine off, a
// kinematic body) or its driving view is not on, it lets go of every control.
//
// Call before_frame() before each frame: it reads the scene and answers the platform events a
// player's pad and finger would send for that frame; the event pump applies them as it applies a
// window's, so a recording of a play holds the autopilot's inputs like anybody's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "kit/autopilot/route_driver.h"

namespace app {

// A volume of the level's content, in driving order.
struct PilotVolume {
    std::string tag;
    float distance = 0;  // along the route
    bool stop = false;   // the level takes the bus over here: stand inside it
    std::optional<kit::SpeedLimit> limit;
};

// What one mode tells the autopilot about a level it has loaded.
struct LevelRules {
    std::vector<engine::Vec3> route;
    std::vector<PilotVolume> volumes;
    engine::GameObject* root = nullptr;  // holds the level's trigger volumes
    std::function<bool()> completed;     // the completion panel shows
    std::function<bool()> view_on;       // the driving view is on (empty: always)
    // The buttons to press now, those not showing are passed over.
    std::function<std::vector<engine::GameObject*>()> buttons;
};

class LevelPilot {
public:
    LevelPilot(engine::Engine& engine, LevelRules rules);

    void before_frame(std::vector<engine::PlatformEvent>& out);
    bool completed() const { return rules_.completed && rules_.completed(); }
    // Drive on only until the bus has entered the next volume tagged `tag` (then stand); a tag
    // with no such volume left is never reached. Empty: drive the whole level.
    void set_goal(std::string tag);
    bool goal_reached() const;
    // Lets go of every control.
    void release(std::vector<engine::PlatformEvent>& out);

    float distance_driven() const { return distance_; }
    // Volumes entered so far whose tag starts with `tag`.
    int volumes_entered(std::string_view tag) const;

private:
    struct Volume {
        PilotVolume layout;
        std::shared_ptr<bool> entered;
    };
    void attach_probes();
    bool player_has_control() const;
    void press(engine::GameObject* button, std::vector<engine::PlatformEvent>& out);
    void plan_stop();

    engine::Engine& e_;
    LevelRules rules_;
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

}  // namespace app
