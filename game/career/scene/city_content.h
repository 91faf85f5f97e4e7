// The city map as the content file content/career/city.json gives it: ground, street grid, ring
// road, rough track, toll plaza, barriers, buildings, traffic lanes and the ten level routes with
// their triggers. Map coordinates are metres, x east and z north; a map point [x, z] lies on the
// ground (y = 0).
//
// Reading is strict and section by section (engine/core/json_reader.h): a section that is
// missing or has a fault is left out (a broken level or barrier alone is left out of its list),
// the other sections are kept, and the file's first fault is written as one error line
// "content: <file>: <where>: <what>". A file that cannot be read or is not JSON gives an empty
// map and one such line. A number outside its range (docs/content.md) is one warning line and
// the usual value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/common/route_content.h"

namespace game::city {

struct GroundLayout {
    float size = 0;       // edge of the square ground, centred on the origin
    float thickness = 0;  // its top is at y = 0

    bool operator==(const GroundLayout&) const = default;
};

struct GridLayout {
    std::vector<float> lines;  // the streets run along x = line and z = line
    float street_width = 0;
    float block_margin = 0;  // pavement between a street's edge and the buildings

    bool operator==(const GridLayout&) const = default;
};

struct RingLayout {
    float at = 0;  // the ring road runs along x = ±at and z = ±at
    float width = 0;

    bool operator==(const RingLayout&) const = default;
};

struct RoughTrackLayout {
    engine::Vec3 min, max;  // the track's area (y unused)
    float bump_height = 0;
    float bump_spacing = 0;

    bool operator==(const RoughTrackLayout&) const = default;
};

struct TollPlazaLayout {
    engine::Vec3 position;
    engine::Vec3 booth_size;
    int lanes = 0;

    bool operator==(const TollPlazaLayout&) const = default;
};

struct BarrierLayout {
    std::string name;  // the controller field it fills, e.g. "City_Barrier1"
    engine::Vec3 position;
    float yaw = 0;  // degrees; 0 puts the arm across a road that runs along z

    bool operator==(const BarrierLayout&) const = default;
};

struct BuildingLayout {
    int per_block = 0;  // buildings along each side of a block
    float min_height = 0, max_height = 0;
    std::uint32_t seed = 0;

    bool operator==(const BuildingLayout&) const = default;
};

struct TrafficLaneLayout {
    std::vector<engine::Vec3> points;  // a closed loop
    float speed_kmh = 0;
    int cars = 0;

    bool operator==(const TrafficLaneLayout&) const = default;
};

// A trigger: a tagged volume at a distance along the level's route (its length unused).
using TriggerLayout = RouteMark;

struct LevelLayout {
    int level_no = 0;
    int label = 0;
    std::vector<engine::Vec3> route;      // polyline along street centres
    std::vector<TriggerLayout> triggers;  // in driving order

    bool operator==(const LevelLayout&) const = default;
};

struct CityMap {
    std::optional<GroundLayout> ground;
    std::optional<GridLayout> grid;
    std::optional<RingLayout> ring;
    std::optional<RoughTrackLayout> rough_track;
    std::optional<TollPlazaLayout> toll_plaza;
    std::optional<BuildingLayout> buildings;
    std::vector<BarrierLayout> barriers;
    std::vector<TrafficLaneLayout> traffic;
    std::vector<LevelLayout> levels;
    // The store page of the cross-promoted game (a setting; empty: none).
    std::string cross_promotion_url;

    const LevelLayout* level(int level_no) const;
    const BarrierLayout* barrier(std::string_view name) const;

    bool operator==(const CityMap&) const = default;
};

// `source` names the text in the error line.
CityMap parse_city_map(std::string_view json, std::string_view source);
CityMap load_city_map(const std::filesystem::path& file);

}  // namespace game::city
