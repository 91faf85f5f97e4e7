// A walking or sailing route: waypoints in order, taken either from explicit points or from the
// path object's children (markers placed in the scene). Path followers and waypoint movers read
// the waypoints when they begin a walk or a lap.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace kit {

class Path : public engine::Component {
public:
    // Explicit waypoints, in the path object's local space. While there are any they are the
    // path; with none, the object's children (active or not) are, in child order.
    void set_points(std::vector<engine::Vec3> local_points) { points_ = std::move(local_points); }
    const std::vector<engine::Vec3>& points() const { return points_; }

    // The waypoints in world space as they stand now.
    std::vector<engine::Vec3> world_points() const;
    // The length of the open polyline through them, in metres.
    float length() const;

private:
    std::vector<engine::Vec3> points_;
};

}  // namespace kit
