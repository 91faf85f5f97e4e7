// The off-road ground's shape: the height of the terrain at any point (hills, levelled along the
// roads, cut by the river beds, rising to a rim at the edge) and the distances to the roads and
// rivers it is shaped by.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/offroad/scene/offroad_build.h"

namespace game::offroad {

namespace {

// Distance in the ground plane from p to the segment a-b, and the point's parameter on it.
float segment_distance(Vec3 p, Vec3 a, Vec3 b, float* t_out = nullptr) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
    if (t_out) *t_out = t;
    float x = a.x + dx * t - p.x, z = a.z + dz * t - p.z;
    return std::sqrt(x * x + z * z);
}

}  // namespace

float smoothstep(float lo, float hi, float x) {
    float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float polyline_distance(Vec3 p, const std::vector<Vec3>& line) {
    float best = 1e9f;
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, segment_distance(p, line[i - 1], line[i]));
    return best;
}

Ground::Ground(const OffroadMap& map)
    : terrain_(map.terrain.value_or(kFallbackTerrain)), hills_(map.hills), rivers_(map.rivers) {
    for (const LevelLayout& l : map.levels) roads_.push_back(l.route);
    for (const TrafficLayout& lane : map.traffic) {
        std::vector<Vec3> loop = lane.points;
        loop.push_back(lane.points.front());
        roads_.push_back(std::move(loop));
    }
}

float Ground::road_distance(float x, float z) const {
    float best = 1e9f;
    for (const std::vector<Vec3>& road : roads_)
        best = std::min(best, polyline_distance({x, 0, z}, road));
    return best;
}

float Ground::river_distance(float x, float z) const {
    float best = 1e9f;
    for (const RiverLayout& r : rivers_)
        best = std::min(best, polyline_distance({x, 0, z}, r.points) - r.width / 2);
    return best;
}

float Ground::height(float x, float z) const {
    float h = 1.5f * std::sin(x / 97) * std::cos(z / 83) + 1.5f;
    for (const HillLayout& hill : hills_) {
        float d = std::hypot(x - hill.at.x, z - hill.at.z);
        if (d < hill.radius)
            h += hill.height * 0.5f * (1 + std::cos(std::numbers::pi_v<float> * d / hill.radius));
    }
    const float flat = terrain_.road_width / 2 + terrain_.flat_margin;
    h *= smoothstep(flat, flat + terrain_.blend, road_distance(x, z));
    for (const RiverLayout& r : rivers_) {
        float edge = polyline_distance({x, 0, z}, r.points) - r.width / 2;
        float k = smoothstep(0, kBank, edge);
        h = h * k - r.depth * (1 - k);
    }
    const float half = terrain_.size / 2;
    return h + kRimHeight * smoothstep(half - kRimWidth, half, std::max(std::abs(x), std::abs(z)));
}

}  // namespace game::offroad
