// The autopilot of a career level: plays the city level on screen as a player would, through the
// player's own inputs only. It follows the level's route from the map content with the vehicle
// kit's driver (kit/autopilot), slows for corners, barriers and the toll plaza, stops inside the
// pick-up and drop-off volumes, and presses the on-screen buttons a player must press (the engine
// button, the toll plaza's OK) through the UI's pointer path. It waits out openings and boardings:
// while the level holds the bus (a heavy drag, the engine off) it lets go of every control.
//
// Call before_frame() before each frame: it reads the scene and answers the platform events a
// player's pad and finger would send for that frame; the event pump applies them as it applies a
// window's, so a recording of a play holds the autopilot's inputs like anybody's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "game/scenes/city_content.h"
#include "kit/autopilot/route_driver.h"

namespace app {

class CareerPilot {
public:
    // For the level scene now loaded, of level `layout` (the map's entry for LevelNO).
    CareerPilot(engine::Engine& engine, const game::city::LevelLayout& layout);

    void before_frame(std::vector<engine::PlatformEvent>& out);
    // The completion panel shows.
    bool completed() const;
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
        std::string tag;
        float distance;  // along the route
        std::shared_ptr<bool> entered;
        bool stop;  // the level takes the bus over here
    };
    void attach_probes();
    bool player_has_control() const;
    void press(engine::GameObject* button, std::vector<engine::PlatformEvent>& out);
    void plan_stop();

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

// The map of the career's levels, read once from the content folder.
const game::city::CityMap& career_map();
const game::city::LevelLayout* career_level(int level_no);

}  // namespace app
