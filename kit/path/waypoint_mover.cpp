// The waypoint mover: lap after lap round its path.
#include "kit/path/waypoint_mover.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace kit {

// With a path, moving_ stays false until begin() has found waypoints; with nullptr both flags are
// false and update() does nothing.
void WaypointMover::set_path(Path* path) {
    path_ = path;
    pending_ = path != nullptr;
    moving_ = false;
}

void WaypointMover::update() {
    if (pending_) begin();
    if (!moving_) return;
    cursor_.advance(double(std::max(0.0f, speed)) * double(engine().time().delta_time()));
    transform().set_position(cursor_.position());
    face_heading(transform(), cursor_.heading());
}

void WaypointMover::begin() {
    // Cleared before the checks, so a path without waypoints is reported once per assignment and
    // not every frame.
    pending_ = false;
    if (!path_) return;
    std::vector<engine::Vec3> points = path_->world_points();
    if (points.empty()) {
        engine::log_warning("path: " + describe() + " was given " + path_->describe() +
                            ", which has no waypoints; the object stays where it is");
        return;
    }
    // With a single waypoint the cursor is at its end at once, and update() then holds the object
    // on that point.
    cursor_.reset(std::move(points), true);
    moving_ = true;
}

REGISTER_CLASS(WaypointMover, "WaypointMover") {
    b.field("speed", &WaypointMover::speed);
}

}  // namespace kit
