// Waypoints of a path in world space.
#include "kit/path/path.h"

#include "engine/core/registry.h"

namespace kit {

std::vector<engine::Vec3> Path::world_points() const {
    std::vector<engine::Vec3> out;
    const engine::Transform& t = transform();
    if (!points_.empty()) {
        out.reserve(points_.size());
        // The transform is applied at each call, so explicit points follow the path object when it
        // moves.
        for (engine::Vec3 p : points_) out.push_back(t.transform_point(p));
        return out;
    }
    out.reserve(t.child_count());
    for (const engine::Transform* child : t.children())
        if (child->game_object().alive()) out.push_back(child->position());
    return out;
}

float Path::length() const {
    std::vector<engine::Vec3> points = world_points();
    float total = 0;
    // Starting at 1 makes an empty or single-point path 0 long. Points (0,0,0), (3,0,0), (3,0,4)
    // give 3 + 4 = 7; the way back to the first is not counted.
    for (std::size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
    return total;
}

REGISTER_CLASS(Path, "Path") {}

}  // namespace kit
