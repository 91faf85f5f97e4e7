// Reading the city map file, strictly and section by section (see city_content.h).
#include "game/career/scene/city_content.h"

#include "engine/core/json_reader.h"
#include "game/career/Mode1Gameplay.h"

namespace game::city {

namespace {

using engine::json::at;
using engine::json::fail;
using engine::json::Json;
using engine::json::number;
using engine::json::Range;
using engine::json::read_list;
using engine::json::require_object;
using engine::json::required;
using engine::json::section;
using engine::json::SectionReader;
using engine::json::whole;

// The ranges of the file's numbers (docs/content.md lists them): what the map builder handles in
// a few seconds and a few hundred MB. A value outside is a warning and the usual value; a
// coordinate outside the world is moved to its edge.
struct Ranges {
    // Each entry gives the lowest value, the highest and then the usual one; `{}` stands where no
    // usual value is given, as for coordinates and list lengths. A list whose lowest length is 0
    // may be empty, while a route or a lane needs two points to have a direction.
    Range coordinate{-2500, 2500, {}};
    Range ground_size{100, 5000, 1800}, ground_thickness{0.1, 50, 1};
    Range grid_lines{0, 16, {}}, street_width{4, 40, 16}, block_margin{0, 40, 14};
    Range ring_at{50, 2400, 600}, ring_width{4, 40, 18};
    Range track_extent{1, 600, {}}, bump_height{0, 2, 0.12}, bump_spacing{2, 100, 6};
    Range booth_size{0.5, 20, 4}, toll_lanes{1, 8, 2};
    Range yaw{-360, 360, 0};
    Range per_block{0, 4, 2}, building_height{1, 300, 30};
    Range traffic_lanes{0, 8, {}}, lane_points{2, 64, {}}, speed_kmh{1, 130, 30}, cars{0, 16, 2};
    Range levels{0, 10, {}}, route_points{2, 64, {}}, triggers{0, 64, {}};
};
constexpr Ranges kRanges;
// The triggers along a route, in driving order (key, noun, lengths, then the ranges).
const RouteMarkKind kTriggers{"triggers",           "trigger",        false, kRanges.coordinate,
                              kRanges.route_points, kRanges.triggers, {}};

// A braced list is evaluated left to right, so size is read and checked before thickness. The
// order here must match the order of the fields in GroundLayout.
GroundLayout ground(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"size", "thickness"});
    return {r.field(j, "size", w, kRanges.ground_size),
            r.field(j, "thickness", w, kRanges.ground_thickness)};
}

GridLayout grid(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"lines", "street_width", "block_margin"});
    GridLayout g;
    const std::string lines_at = at(w, "lines");
    const Json& lines = required(j, "lines", w);
    // The loop runs to the count returned by this check, not to the array's own size.
    std::size_t n = r.count(lines, lines_at, kRanges.grid_lines);
    for (std::size_t i = 0; i < n; ++i) {
        g.lines.push_back(r.number(lines[i], at(lines_at, i), kRanges.coordinate));
        // Neighbours are compared after the range check, and equal lines fail too. With 2400, 2600
        // and 2700 in the file, the last two are both moved to 2500, so the third line is refused
        // although the file's own numbers rise.
        if (i > 0 && g.lines[i] <= g.lines[i - 1])
            fail(at(lines_at, i), "lines must rise from west to east");
    }
    g.street_width = r.field(j, "street_width", w, kRanges.street_width);
    g.block_margin = r.field(j, "block_margin", w, kRanges.block_margin);
    return g;
}

RingLayout ring(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"at", "width"});
    return {r.field(j, "at", w, kRanges.ring_at), r.field(j, "width", w, kRanges.ring_width)};
}

// Reads the two corners first, then settles the extent between them, so the bumps are read for a
// rectangle that has area on both axes.
RoughTrackLayout rough_track(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"min", "max", "bump_height", "bump_spacing"});
    RoughTrackLayout t;
    t.min = r.point(required(j, "min", w), at(w, "min"), kRanges.coordinate);
    t.max = r.point(required(j, "max", w), at(w, "max"), kRanges.coordinate);
    // Tested on the corners as already moved into the world: min.x 2600 and max.x 2700 both become
    // 2500 and fail here. Passing makes both extents below positive, though they may still be
    // under the range's minimum of 1.
    if (t.max.x <= t.min.x || t.max.z <= t.min.z) fail(at(w, "max"), "not beyond min");
    // Its extent is bounded along each axis: the bump mesh has a vertex every half spacing.
    const Range& extent = kRanges.track_extent;
    // The extent goes through the range check as a number of its own, and max is rebuilt from min
    // plus the result, so min stays put and a correction shifts the far corner. From min.x 100 and
    // max.x 400 comes 300, which lies within 1 to 600, and max.x is 400 again.
    t.max.x = t.min.x + r.number(Json(t.max.x - t.min.x), at(at(w, "max"), 0) + " - min", extent);
    // Index 1 names z in the message, because a point in the file holds two numbers, x and z.
    t.max.z = t.min.z + r.number(Json(t.max.z - t.min.z), at(at(w, "max"), 1) + " - min", extent);
    t.bump_height = r.field(j, "bump_height", w, kRanges.bump_height);
    t.bump_spacing = r.field(j, "bump_spacing", w, kRanges.bump_spacing);
    return t;
}

TollPlazaLayout toll_plaza(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"position", "booth_size", "lanes"});
    TollPlazaLayout t;
    t.position = r.point(required(j, "position", w), at(w, "position"), kRanges.coordinate);
    const Json& size = required(j, "booth_size", w);
    std::string size_at = at(w, "booth_size");
    // The shape has to be settled before the indexing below, which counts on exactly three
    // entries.
    if (!size.is_array() || size.size() != 3) fail(size_at, "expected [x, y, z]");
    t.booth_size = {r.number(size[0], at(size_at, 0), kRanges.booth_size),
                    r.number(size[1], at(size_at, 1), kRanges.booth_size),
                    r.number(size[2], at(size_at, 2), kRanges.booth_size)};
    t.lanes = r.whole_field(j, "lanes", w, kRanges.toll_lanes);
    return t;
}

// Heights pass their ranges one by one and are then compared with each other; equal heights are
// accepted and give buildings of one height.
BuildingLayout buildings(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"per_block", "min_height", "max_height", "seed"});
    BuildingLayout b;
    b.per_block = r.whole_field(j, "per_block", w, kRanges.per_block);
    b.min_height = r.field(j, "min_height", w, kRanges.building_height);
    b.max_height = r.field(j, "max_height", w, kRanges.building_height);
    // The comparison uses the checked values. With min_height 50 and max_height 400, the second is
    // outside 1 to 300 and becomes the usual 30, so the section fails here.
    if (b.max_height < b.min_height) fail(at(w, "max_height"), "below min_height");
    int seed = whole(required(j, "seed", w), at(w, "seed"));
    // Tested before the cast to unsigned, which would turn -1 into 4294967295 without a word.
    if (seed < 0) fail(at(w, "seed"), "below 0");
    b.seed = std::uint32_t(seed);
    return b;
}

// The name is the barrier's key in the file's object, not a field of its own, and
// CityMap::barrier() looks it up by that key.
BarrierLayout barrier(SectionReader& r, const std::string& name, const Json& j,
                      const std::string& w) {
    require_object(j, w, {"position", "yaw"});
    return {name, r.point(required(j, "position", w), at(w, "position"), kRanges.coordinate),
            r.field(j, "yaw", w, kRanges.yaw)};
}

TrafficLaneLayout traffic_lane(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"points", "speed_kmh", "cars"});
    TrafficLaneLayout lane;
    lane.points = r.polyline(required(j, "points", w), at(w, "points"), kRanges.lane_points,
                             kRanges.coordinate);
    lane.speed_kmh = r.field(j, "speed_kmh", w, kRanges.speed_kmh);
    lane.cars = r.whole_field(j, "cars", w, kRanges.cars);
    return lane;
}

// read_level_route takes the number, the route and the triggers; the label is read here as a
// cross-check on the number.
LevelLayout level(SectionReader& r, const Json& j, const std::string& w) {
    require_object(j, w, {"level_no", "label", "route", "triggers"});
    LevelLayout l;
    LevelRoute route = read_level_route(r, j, w, kTriggers);
    l.level_no = route.level_no;
    l.label = whole(required(j, "label", w), at(w, "label"));
    // The file can't choose a label: it must equal what the controller derives from level_no, so a
    // change to Mode1Gameplay::label() needs the map file changed with it.
    if (l.label != Mode1Gameplay::label(l.level_no))
        fail(at(w, "label"), "level " + std::to_string(l.level_no) + " is labelled L" +
                                 std::to_string(Mode1Gameplay::label(l.level_no)));
    l.route = std::move(route.route);
    l.triggers = std::move(route.marks);
    return l;
}

// `out` is assigned after `parse` has returned, so a section that fails partway leaves it unset
// instead of half filled.
template <class T>
void read_section(SectionReader& r, const Json& root, const char* key, std::optional<T>& out,
                  T (*parse)(SectionReader&, const Json&, const std::string&)) {
    r.read([&] { out = parse(r, section(root, key), key); });
}

void read_levels(SectionReader& r, const Json& root, CityMap& map) {
    read_list(r, root, "levels", kRanges.levels, [&](const Json& j, const std::string& w) {
        LevelLayout l = level(r, j, w);
        // The test comes before push_back, so of two entries with the same number the first one
        // read stays.
        if (map.level(l.level_no))
            fail(at(w, "level_no"), "a second level " + std::to_string(l.level_no));
        map.levels.push_back(std::move(l));
    });
}

// Barriers are an object keyed by name rather than a list, so this walks the items itself instead
// of using read_list.
void read_barriers(SectionReader& r, const Json& root, CityMap& map) {
    const Json* barriers = nullptr;
    r.read([&] {
        barriers = &section(root, "barriers");
        if (!barriers->is_object()) fail("barriers", "expected an object");
    });
    // The pointer is set before the type check inside the lambda, so it can be non-null and still
    // point at something that isn't an object; both tests are needed.
    if (!barriers || !barriers->is_object()) return;
    // Each barrier has a read of its own, so a bad one is left out and the others are still added.
    for (const auto& item : barriers->items())
        r.read([&] {
            map.barriers.push_back(
                barrier(r, item.key(), item.value(), at("barriers", item.key())));
        });
}

void read_traffic(SectionReader& r, const Json& root, CityMap& map) {
    read_list(r, root, "traffic", kRanges.traffic_lanes, [&](const Json& j, const std::string& w) {
        map.traffic.push_back(traffic_lane(r, j, w));
    });
}

// No section uses another's result, so one that fails doesn't keep the next from being read.
// `root` has to outlive the calls below, which hold references into it.
void read_map(SectionReader& r, std::string_view json, CityMap& map) {
    std::optional<Json> root =
        r.open(json, {"comment", "ground", "grid", "ring", "rough_track", "toll_plaza", "barriers",
                      "buildings", "traffic", "levels", "cross_promotion_url"});
    if (!root) return;
    // Asked for first because this key is optional: a map without it is no failure.
    if (root->contains("cross_promotion_url"))
        r.read([&] {
            map.cross_promotion_url =
                engine::json::text((*root)["cross_promotion_url"], "cross_promotion_url");
        });
    read_section(r, *root, "ground", map.ground, &ground);
    read_section(r, *root, "grid", map.grid, &grid);
    read_section(r, *root, "ring", map.ring, &ring);
    read_section(r, *root, "rough_track", map.rough_track, &rough_track);
    read_section(r, *root, "toll_plaza", map.toll_plaza, &toll_plaza);
    read_section(r, *root, "buildings", map.buildings, &buildings);
    read_barriers(r, *root, map);
    read_traffic(r, *root, map);
    read_levels(r, *root, map);
}

}  // namespace

// Gives null when the map has no such level. The pointer leads into `levels`, so don't keep it
// while levels are still being added; read_levels just tests it for null.
const LevelLayout* CityMap::level(int level_no) const {
    for (const LevelLayout& l : levels)
        if (l.level_no == level_no) return &l;
    return nullptr;
}

// The match is exact, case included, and an unknown name gives null.
const BarrierLayout* CityMap::barrier(std::string_view name) const {
    for (const BarrierLayout& b : barriers)
        if (b.name == name) return &b;
    return nullptr;
}

// The report comes after all the sections have been tried, so one run tells of the problems in
// each of them. The map returned may lack sections, and its users must check the optional ones.
CityMap parse_city_map(std::string_view json, std::string_view source) {
    CityMap map;
    SectionReader r{std::string(source)};
    read_map(r, json, map);
    r.report();
    return map;
}

// A file that can't be read gives a default map with no sections, the same type of result as a
// parsed one, so the caller needs no separate error path.
CityMap load_city_map(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::json::read_content(file);
    return text ? parse_city_map(*text, file.string()) : CityMap{};
}

}  // namespace game::city
