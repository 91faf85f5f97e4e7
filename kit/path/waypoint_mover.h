// A waypoint mover: laps its object round a closed path forever at `speed`, facing the way it
// goes (the boats). Disabling it stops the object where it is; enabling it again moves on from
// there. Movement is on scaled time, so a paused game freezes it.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "kit/path/path.h"
#include "kit/path/path_cursor.h"

namespace kit {

class WaypointMover : public engine::Behaviour {
public:
    float speed = 3.0f;  // metres per scaled second

    // Assigns the path: at its next update (while enabled and active) the object is placed on
    // the first waypoint, and from there it runs through the others and back to the first, lap
    // after lap. The waypoints are read at that moment. nullptr stops it where it stands.
    void set_path(Path* path);
    Path* path() const { return path_.get(); }
    bool moving() const { return moving_; }

    void update() override;

private:
    void begin();

    engine::Ref<Path> path_;
    PathCursor cursor_;
    bool pending_ = false;
    bool moving_ = false;
};

}  // namespace kit
