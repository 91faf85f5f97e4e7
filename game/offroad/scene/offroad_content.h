// The off-road world as the content file content/offroad/offroad.json gives it: the terrain and
// its hills, the rivers, the dirt roads' width, the trees and rocks scattered beside them, a
// traffic lane, the two cross-promotion addresses and the ten level routes with their volumes
// in driving order. Coordinates are metres, x east and z north; a point [x, z] lies on the
// terrain.
//
// Reading is strict and section by section, as the city map's is: a section that is missing or
// has a fault is left out (a broken level, hill or river alone is left out of its list), the
// others are kept, and the file's first fault is one error line "content: <file>: <where>:
// <what>". A number outside its range (docs/content.md) is one warning line and the usual value.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/common/route_content.h"

namespace game::offroad {

struct TerrainLayout {
    float size = 0;         // edge of the square terrain, centred on the origin
    float cell = 0;         // grid spacing of its mesh
    float road_width = 0;   // of every dirt road
    float flat_margin = 0;  // beyond a road's edge the ground stays level this far
    float blend = 0;        // then rises to the hills over this distance
};

struct HillLayout {
    engine::Vec3 at;  // y unused
    float radius = 0, height = 0;
};

struct RiverLayout {
    std::vector<engine::Vec3> points;
    float width = 0;  // of the water
    float depth = 0;  // of the bed below the road level
};

struct ScatterLayout {
    int count = 0;
    std::uint32_t seed = 0;
    float clearance = 0;  // from roads and rivers
};

struct TrafficLayout {
    std::vector<engine::Vec3> points;  // a closed loop
    float speed_kmh = 0;
    int cars = 0;
};

using VolumeLayout = RouteMark;

struct LevelLayout {
    int level_no = 0;
    std::vector<engine::Vec3> route;
    std::vector<VolumeLayout> volumes;  // in driving order
};

struct OffroadMap {
    std::optional<TerrainLayout> terrain;
    std::vector<HillLayout> hills;
    std::vector<RiverLayout> rivers;
    std::optional<ScatterLayout> trees, rocks;
    std::vector<TrafficLayout> traffic;
    std::array<std::string, 2> cross_promotion_urls;
    std::vector<LevelLayout> levels;

    const LevelLayout* level(int level_no) const;
};

OffroadMap parse_offroad_map(std::string_view json, std::string_view source);
OffroadMap load_offroad_map(const std::filesystem::path& file);

}  // namespace game::offroad
