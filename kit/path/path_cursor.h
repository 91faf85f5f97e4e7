// A place on a polyline of waypoints, moved forward by distances: the shared arithmetic of path
// followers (open paths, which end) and waypoint movers (closed laps, which never do), and how
// both turn their figure to face the way it goes.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace kit {

class PathCursor {
public:
    // Stands at the first point. A loop runs on from the last point back to the first.
    void reset(std::vector<engine::Vec3> points, bool loop);
    bool empty() const { return points_.empty(); }

    // Moves `metres` forward, across as many waypoints as that takes; an open path stops at its
    // last point. A negative distance does not move it.
    void advance(double metres);

    // An open path at its last point (at once when it has a single point).
    bool at_end() const { return ended_; }
    // Needs a point.
    engine::Vec3 position() const;
    // The direction of the segment it is on (at the end, the last one's): zero for a segment of
    // no length.
    engine::Vec3 heading() const;

private:
    std::size_t next(std::size_t i) const { return i + 1 < points_.size() ? i + 1 : 0; }
    double segment_length(std::size_t i) const;

    std::vector<engine::Vec3> points_;
    bool loop_ = false;
    double lap_ = 0;           // length of a closed lap
    std::size_t segment_ = 0;  // from points_[segment_] to the next point
    double along_ = 0;         // metres into the segment
    bool ended_ = false;
};

// Turns `object` to look along the horizontal part of `heading`, staying upright; a heading
// with no horizontal part leaves it as it is.
void face_heading(engine::Transform& object, engine::Vec3 heading);

}  // namespace kit
