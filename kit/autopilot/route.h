// A driving route on the ground: a polyline of points in the xz plane, measured in metres along
// its length; the one route type of the game's levels and the autopilot. Scene builders ask where
// a distance along it lies and which way it runs there; the autopilot also how far along a point
// of the ground is, and how sharply it turns ahead.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace kit {

// A place on a route: on its line, the way it runs there, and the segment it lies on.
struct RoutePoint {
    engine::Vec3 position;
    engine::Vec3 forward;
    int segment = 0;
};

class Route {
public:
    Route() = default;
    explicit Route(std::vector<engine::Vec3> points);

    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    bool empty() const { return points_.size() < 2; }
    // The point at `distance` along the route (clamped to its ends), on y = 0.
    engine::Vec3 at(float distance) const;
    // The unit direction of travel at `distance`.
    engine::Vec3 direction(float distance) const;
    // Both, and the segment (points()[segment] to points()[segment + 1]) that holds them.
    RoutePoint point(float distance) const;
    // Its points on y = 0, with no two in a row at the same place.
    const std::vector<engine::Vec3>& points() const { return points_; }
    // The distance along the route of the point nearest to `p`, searched from `from - behind` to
    // `from + ahead` so that a route crossing itself is followed where the driver is.
    float project(engine::Vec3 p, float from, float behind, float ahead) const;
    // The largest turn, in degrees, between the direction at `distance` and any direction in the
    // next `window` metres.
    float turn_ahead(float distance, float window) const;
    // The distance of the next corner (a point where the route turns) after `distance`, and its
    // turn in degrees; the route's length and 0 when none is left.
    std::pair<float, float> next_corner(float distance) const;

private:
    int segment(float distance) const;
    std::vector<engine::Vec3> points_;
    std::vector<float> lengths_;  // distance at each point
};

}  // namespace kit
