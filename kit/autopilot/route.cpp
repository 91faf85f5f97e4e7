/*
 * Turns a list of ground points into a polyline that is queried by distance along it. The
 * constructor fills two parallel arrays, the points and their running lengths, and nothing here
 * changes them later. Most queries find the segment holding a distance by binary search, then
 * interpolate on it or compare headings from it.
 */
#include "kit/autopilot/route.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

float heading_degrees(engine::Vec3 d) {
    return std::atan2(d.x, d.z) * 180 / std::numbers::pi_v<float>;
}

float angle_between(engine::Vec3 a, engine::Vec3 b) {
    // Headings wrap at 180 degrees, so the shorter way round counts: 170 and -170 differ by 340,
    // which becomes 20.
    float d = std::abs(heading_degrees(a) - heading_degrees(b));
    return d > 180 ? 360 - d : d;
}

}  // namespace

Route::Route(std::vector<engine::Vec3> points) {
    for (engine::Vec3 p : points) {
        p = flat(p);
        // Measured from the last point kept, so each segment has a usable length and direction.
        if (!points_.empty() && (p - points_.back()).length() < 1e-3f) continue;
        lengths_.push_back(points_.empty() ? 0 : lengths_.back() + (p - points_.back()).length());
        points_.push_back(p);
    }
}

// Needs at least two points, or the clamp's bounds cross. With lengths 0, 10, 30, a distance of 10
// gives segment 1; 30 gives 2, clamped to 1, the last segment.
int Route::segment(float distance) const {
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    int i = int(it - lengths_.begin()) - 1;
    return std::clamp(i, 0, int(points_.size()) - 2);
}

engine::Vec3 Route::at(float distance) const {
    if (points_.empty()) return {};
    if (empty()) return points_.front();
    distance = std::clamp(distance, 0.0f, length());
    int i = segment(distance);
    float span = lengths_[i + 1] - lengths_[i];
    float t = span > 0 ? (distance - lengths_[i]) / span : 0;
    return points_[i] + (points_[i + 1] - points_[i]) * t;
}

engine::Vec3 Route::direction(float distance) const {
    if (empty()) return {0, 0, 1};
    int i = segment(std::clamp(distance, 0.0f, length()));
    return (points_[i + 1] - points_[i]).normalized();
}

RoutePoint Route::point(float distance) const {
    return {at(distance), direction(distance),
            empty() ? 0 : segment(std::clamp(distance, 0.0f, length()))};
}

float Route::project(engine::Vec3 p, float from, float behind, float ahead) const {
    if (empty()) return 0;
    p = flat(p);
    float lo = std::max(0.0f, from - behind), hi = std::min(length(), from + ahead);
    float best = from, best_d2 = INFINITY;
    for (int i = segment(lo); i <= segment(hi); ++i) {
        engine::Vec3 a = points_[i], ab = points_[i + 1] - a;
        float span2 = ab.x * ab.x + ab.z * ab.z;
        float t =
            span2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / span2, 0.f, 1.f) : 0;
        // The first and last segments can reach outside the window, so the result is clamped
        // before its distance to `p` is compared.
        float d = std::clamp(lengths_[i] + t * (lengths_[i + 1] - lengths_[i]), lo, hi);
        engine::Vec3 q = at(d);
        float d2 = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (d2 < best_d2) {
            best_d2 = d2;
            best = d;
        }
    }
    return best;
}

float Route::turn_ahead(float distance, float window) const {
    if (empty()) return 0;
    engine::Vec3 now = direction(distance);
    float most = 0;
    for (int i = segment(distance) + 1; i + 1 < int(points_.size()); ++i) {
        if (lengths_[i] > distance + window) break;
        // Each segment is compared with the starting direction, so successive bends the same way
        // add up while opposite ones cancel.
        most = std::max(most, angle_between(now, points_[i + 1] - points_[i]));
    }
    return most;
}

std::pair<float, float> Route::next_corner(float distance) const {
    for (int i = 1; i + 1 < int(points_.size()); ++i) {
        // A corner exactly at `distance` is skipped, so passing a returned distance back in
        // reaches the following one.
        if (lengths_[i] <= distance) continue;
        float turn = angle_between(points_[i] - points_[i - 1], points_[i + 1] - points_[i]);
        // Bends of 5 degrees or less are passed over, even when many in a row form a curve.
        if (turn > 5) return {lengths_[i], turn};
    }
    return {length(), 0};
}

}  // namespace kit
