// Reading the off-road map file, strictly and section by section (see offroad_content.h).
#include "game/offroad/scene/offroad_content.h"

#include "engine/core/json_reader.h"

namespace game::offroad {

namespace {

using engine::json::at;
using engine::json::fail;
using engine::json::Json;
using engine::json::list;
using engine::json::number;
using engine::json::Range;
using engine::json::read_list;
using engine::json::require_object;
using engine::json::required;
using engine::json::section;
using engine::json::SectionReader;

// The ranges of the file's numbers (docs/content.md lists them): what the world builder handles
// in a few seconds and a few hundred MB. The terrain's mesh has (size / cell)² cells, two
// triangles each: the ranges keep it within 300 cells a side, well inside what the physics
// library's mesh collision indexes (2²¹ triangles).
struct Ranges {
    // These bounds are fixed and take no account of the terrain size the file gives: a point at
    // 1400 is within range even when the terrain's size is 1000. The span of 3000 equals the
    // largest terrain size below.
    Range coordinate{-1500, 1500, {}};
    // The mesh limit rests on the largest size with the smallest cell: 3000 / 10 = 300 cells a
    // side, so 300 * 300 * 2 = 180,000 triangles. Raising the one or lowering the other moves that
    // worst case, and halving the cell quadruples it.
    Range terrain_size{100, 3000, 1700}, cell{10, 50, 10}, road_width{2, 40, 10};
    Range flat_margin{0, 100, 16}, blend{1, 500, 50};
    Range hills{0, 32, {}}, hill_radius{1, 1000, 120}, hill_height{0.1, 200, 30};
    Range rivers{0, 4, {}}, river_points{2, 64, {}}, river_width{1, 100, 16};
    Range river_depth{0.1, 20, 3};
    Range trees{0, 2000, 500}, rocks{0, 1000, 200}, clearance{0, 100, 14};
    // A lane may have 0 cars, but its speed stays at 1 or more, and its line needs at least two
    // points to have a direction.
    Range traffic_lanes{0, 4, {}}, lane_points{2, 64, {}}, speed_kmh{1, 130, 25}, cars{0, 16, 2};
    // The upper bound of 10 levels equals kLevels in offroad_build.h. The two are separate
    // constants, so a change to one must be made in the other.
    Range levels{0, 10, {}}, route_points{2, 64, {}}, volumes{0, 64, {}},
        volume_length{0.1, 200, {}};
};
constexpr Ranges kRanges;
// The volumes along a route, in driving order (key, noun, lengths, then the ranges).
const RouteMarkKind kVolumes{"volumes",
                             "volume",
                             true,
                             kRanges.coordinate,
                             kRanges.route_points,
                             kRanges.volumes,
                             kRanges.volume_length};

// The values fill TerrainLayout by position, so their order here must follow the order of its
// members.
TerrainLayout terrain(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"size", "cell", "road_width", "flat_margin", "blend"});
    TerrainLayout t{
        r.field(j, "size", w, kRanges.terrain_size), r.field(j, "cell", w, kRanges.cell),
        r.field(j, "road_width", w, kRanges.road_width),
        r.field(j, "flat_margin", w, kRanges.flat_margin), r.field(j, "blend", w, kRanges.blend)};
    if (t.cell > t.size) fail(at(w, "cell"), "larger than the terrain");
    return t;
}

HillLayout hill(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"at", "radius", "height"});
    // The key is itself called "at"; the at() helper around it builds the path that names the
    // place in the file.
    return {r.point(required(j, "at", w), at(w, "at"), kRanges.coordinate),
            r.field(j, "radius", w, kRanges.hill_radius),
            r.field(j, "height", w, kRanges.hill_height)};
}

RiverLayout river(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"points", "width", "depth"});
    return {r.polyline(required(j, "points", w), at(w, "points"), kRanges.river_points,
                       kRanges.coordinate),
            r.field(j, "width", w, kRanges.river_width),
            r.field(j, "depth", w, kRanges.river_depth)};
}

ScatterLayout scatter(SectionReader& r, const Json& j, const std::string& w, const Range& count) {
    require_object(j, w, {"count", "seed", "clearance"});
    int seed = engine::json::whole(required(j, "seed", w), at(w, "seed"));
    // Checked before the cast below, which would turn -1 into 4294967295 instead of refusing it.
    if (seed < 0) fail(at(w, "seed"), "below 0");
    // The count's range comes from the caller, since trees allow up to 2000 and rocks up to 1000
    // through this one reader.
    return {r.whole_field(j, "count", w, count), std::uint32_t(seed),
            r.field(j, "clearance", w, kRanges.clearance)};
}

TrafficLayout traffic_lane(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"points", "speed_kmh", "cars"});
    return {r.polyline(required(j, "points", w), at(w, "points"), kRanges.lane_points,
                       kRanges.coordinate),
            r.field(j, "speed_kmh", w, kRanges.speed_kmh),
            r.whole_field(j, "cars", w, kRanges.cars)};
}

LevelLayout level(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"level_no", "route", "volumes"});
    LevelLayout l;
    // The route and its volumes are read together, with kVolumes supplying the key, the wording
    // and the limits for the marks.
    LevelRoute route = read_level_route(r, j, w, kVolumes);
    l.level_no = route.level_no;
    l.route = std::move(route.route);
    l.volumes = std::move(route.marks);
    return l;
}

void read_map(SectionReader& r, std::string_view text, OffroadMap& map) {
    std::optional<Json> root = r.open(text, {"comment", "terrain", "hills", "rivers", "trees",
                                             "rocks", "traffic", "cross_promotion_urls", "levels"});
    // With no root there is nothing to read: the map keeps its defaults, and parse_offroad_map
    // still goes on to report().
    if (!root) return;
    // The map is assigned only once the whole section has been built, so a section left by an
    // exception leaves the map's earlier value in place.
    r.read([&] { map.terrain = terrain(r, section(*root, "terrain"), "terrain"); });
    r.read([&] { map.trees = scatter(r, section(*root, "trees"), "trees", kRanges.trees); });
    r.read([&] { map.rocks = scatter(r, section(*root, "rocks"), "rocks", kRanges.rocks); });
    r.read([&] {
        const Json& urls = list(section(*root, "cross_promotion_urls"), "cross_promotion_urls");
        // The count is settled first because the loop below indexes entries 0 and 1 directly.
        if (urls.size() != 2) fail("cross_promotion_urls", "expected two addresses");
        for (std::size_t i = 0; i < 2; ++i)
            map.cross_promotion_urls[i] =
                engine::json::text(urls[i], at("cross_promotion_urls", i));
    });
    read_list(r, *root, "hills", kRanges.hills,
              [&](const Json& j, const std::string& w) { map.hills.push_back(hill(r, j, w)); });
    read_list(r, *root, "rivers", kRanges.rivers,
              [&](const Json& j, const std::string& w) { map.rivers.push_back(river(r, j, w)); });
    read_list(r, *root, "traffic", kRanges.traffic_lanes, [&](const Json& j, const std::string& w) {
        map.traffic.push_back(traffic_lane(r, j, w));
    });
    read_list(r, *root, "levels", kRanges.levels, [&](const Json& j, const std::string& w) {
        LevelLayout l = level(r, j, w);
        // The lookup sees only the levels stored so far, so this must come before the push_back,
        // or each level would find itself. Numbers have to be unique because OffroadMap::level
        // returns the first match and a second one could never be reached.
        if (map.level(l.level_no))
            fail(at(w, "level_no"), "a second level " + std::to_string(l.level_no));
        map.levels.push_back(std::move(l));
    });
}

}  // namespace

// Searches by level number, not by position, so the file may list levels in any order. The result
// points into the map, which keeps ownership, and is null when no level has that number.
const LevelLayout* OffroadMap::level(int level_no) const {
    for (const LevelLayout& l : levels)
        if (l.level_no == level_no) return &l;
    return nullptr;
}

OffroadMap parse_offroad_map(std::string_view json, std::string_view source) {
    OffroadMap map;
    SectionReader r{std::string(source)};
    read_map(r, json, map);
    // Called once, after the sections have all had their turn, so that it covers the whole file
    // and not just the first section.
    r.report();
    return map;
}

OffroadMap load_offroad_map(const std::filesystem::path& file) {
    // When no text comes back, parsing is skipped altogether and the caller gets a default map,
    // the same type of result as for a file that was read.
    std::optional<std::string> text = engine::json::read_content(file);
    return text ? parse_offroad_map(*text, file.string()) : OffroadMap{};
}

}  // namespace game::offroad
