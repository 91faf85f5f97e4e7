// Reading the city map file, strictly and section by section (see city_content.h).
#include "game/career/scene/city_content.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "game/career/Mode1Gameplay.h"

namespace game::city {

namespace {

using engine::json::at;
using engine::json::fail;
using engine::json::FormatError;
using engine::json::Json;
using engine::json::list;
using engine::json::number;
using engine::json::read_list;
using engine::json::require_object;
using engine::json::required;
using engine::json::section;
using engine::json::SectionReader;
using engine::json::whole;

float positive(const Json& j, const std::string& where) {
    float v = number(j, where);
    if (v <= 0) fail(where, "expected a number above 0");
    return v;
}

// A map point [x, z].
engine::Vec3 point(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) fail(where, "expected a point [x, z]");
    return {number(j[0], at(where, 0)), 0, number(j[1], at(where, 1))};
}

std::vector<engine::Vec3> polyline(const Json& j, const std::string& where, std::size_t least) {
    std::vector<engine::Vec3> out;
    for (std::size_t i = 0; i < list(j, where).size(); ++i)
        out.push_back(point(j[i], at(where, i)));
    if (out.size() < least) fail(where, "expected at least " + std::to_string(least) + " points");
    return out;
}

GroundLayout ground(const Json& j, const std::string& w) {
    require_object(j, w, {"size", "thickness"});
    return {positive(required(j, "size", w), at(w, "size")),
            positive(required(j, "thickness", w), at(w, "thickness"))};
}

GridLayout grid(const Json& j, const std::string& w) {
    require_object(j, w, {"lines", "street_width", "block_margin"});
    GridLayout g;
    const Json& lines = list(required(j, "lines", w), at(w, "lines"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        g.lines.push_back(number(lines[i], at(at(w, "lines"), i)));
        if (i > 0 && g.lines[i] <= g.lines[i - 1])
            fail(at(at(w, "lines"), i), "lines must rise from west to east");
    }
    g.street_width = positive(required(j, "street_width", w), at(w, "street_width"));
    g.block_margin = number(required(j, "block_margin", w), at(w, "block_margin"));
    return g;
}

RingLayout ring(const Json& j, const std::string& w) {
    require_object(j, w, {"at", "width"});
    return {positive(required(j, "at", w), at(w, "at")),
            positive(required(j, "width", w), at(w, "width"))};
}

RoughTrackLayout rough_track(const Json& j, const std::string& w) {
    require_object(j, w, {"min", "max", "bump_height", "bump_spacing"});
    RoughTrackLayout r;
    r.min = point(required(j, "min", w), at(w, "min"));
    r.max = point(required(j, "max", w), at(w, "max"));
    if (r.max.x <= r.min.x || r.max.z <= r.min.z) fail(at(w, "max"), "not beyond min");
    r.bump_height = number(required(j, "bump_height", w), at(w, "bump_height"));
    r.bump_spacing = positive(required(j, "bump_spacing", w), at(w, "bump_spacing"));
    return r;
}

TollPlazaLayout toll_plaza(const Json& j, const std::string& w) {
    require_object(j, w, {"position", "booth_size", "lanes"});
    TollPlazaLayout t;
    t.position = point(required(j, "position", w), at(w, "position"));
    const Json& size = required(j, "booth_size", w);
    std::string size_at = at(w, "booth_size");
    if (!size.is_array() || size.size() != 3) fail(size_at, "expected [x, y, z]");
    t.booth_size = {positive(size[0], at(size_at, 0)), positive(size[1], at(size_at, 1)),
                    positive(size[2], at(size_at, 2))};
    t.lanes = whole(required(j, "lanes", w), at(w, "lanes"));
    if (t.lanes < 1) fail(at(w, "lanes"), "expected 1 or more");
    return t;
}

BuildingLayout buildings(const Json& j, const std::string& w) {
    require_object(j, w, {"per_block", "min_height", "max_height", "seed"});
    BuildingLayout b;
    b.per_block = whole(required(j, "per_block", w), at(w, "per_block"));
    if (b.per_block < 0) fail(at(w, "per_block"), "below 0");
    b.min_height = positive(required(j, "min_height", w), at(w, "min_height"));
    b.max_height = number(required(j, "max_height", w), at(w, "max_height"));
    if (b.max_height < b.min_height) fail(at(w, "max_height"), "below min_height");
    int seed = whole(required(j, "seed", w), at(w, "seed"));
    if (seed < 0) fail(at(w, "seed"), "below 0");
    b.seed = std::uint32_t(seed);
    return b;
}

BarrierLayout barrier(const std::string& name, const Json& j, const std::string& w) {
    require_object(j, w, {"position", "yaw"});
    return {name, point(required(j, "position", w), at(w, "position")),
            number(required(j, "yaw", w), at(w, "yaw"))};
}

TrafficLaneLayout traffic_lane(const Json& j, const std::string& w) {
    require_object(j, w, {"points", "speed_kmh", "cars"});
    TrafficLaneLayout lane;
    lane.points = polyline(required(j, "points", w), at(w, "points"), 2);
    lane.speed_kmh = positive(required(j, "speed_kmh", w), at(w, "speed_kmh"));
    lane.cars = whole(required(j, "cars", w), at(w, "cars"));
    if (lane.cars < 0) fail(at(w, "cars"), "below 0");
    return lane;
}

TriggerLayout trigger(const Json& j, const std::string& w, float route_length) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string()) fail(w, "expected [tag, distance]");
    TriggerLayout t{j[0].get<std::string>(), number(j[1], at(w, 1))};
    if (t.tag.empty()) fail(at(w, 0), "empty tag");
    if (t.distance < 0 || t.distance > route_length)
        fail(at(w, 1), "not on the route (0 to " + std::to_string(int(route_length)) + " m)");
    return t;
}

float length_of(const std::vector<engine::Vec3>& route) {
    float total = 0;
    for (std::size_t i = 1; i < route.size(); ++i) total += distance(route[i - 1], route[i]);
    return total;
}

LevelLayout level(const Json& j, const std::string& w) {
    require_object(j, w, {"level_no", "label", "route", "triggers"});
    LevelLayout l;
    l.level_no = whole(required(j, "level_no", w), at(w, "level_no"));
    if (l.level_no < 0 || l.level_no > 9) fail(at(w, "level_no"), "expected 0 to 9");
    l.label = whole(required(j, "label", w), at(w, "label"));
    if (l.label != Mode1Gameplay::label(l.level_no))
        fail(at(w, "label"), "level " + std::to_string(l.level_no) + " is labelled L" +
                                 std::to_string(Mode1Gameplay::label(l.level_no)));
    l.route = polyline(required(j, "route", w), at(w, "route"), 2);
    float length = length_of(l.route);
    const Json& triggers = list(required(j, "triggers", w), at(w, "triggers"));
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        l.triggers.push_back(trigger(triggers[i], at(at(w, "triggers"), i), length));
        if (i > 0 && l.triggers[i].distance < l.triggers[i - 1].distance)
            fail(at(at(w, "triggers"), i), "before the trigger it follows");
    }
    return l;
}

template <class T>
void read_section(SectionReader& r, const Json& root, const char* key, std::optional<T>& out,
                  T (*parse)(const Json&, const std::string&)) {
    r.read([&] { out = parse(section(root, key), key); });
}

void read_levels(SectionReader& r, const Json& root, CityMap& map) {
    read_list(r, root, "levels", [&](const Json& j, const std::string& w) {
        LevelLayout l = level(j, w);
        if (map.level(l.level_no))
            fail(at(w, "level_no"), "a second level " + std::to_string(l.level_no));
        map.levels.push_back(std::move(l));
    });
}

void read_barriers(SectionReader& r, const Json& root, CityMap& map) {
    const Json* barriers = nullptr;
    r.read([&] {
        barriers = &section(root, "barriers");
        if (!barriers->is_object()) fail("barriers", "expected an object");
    });
    if (!barriers || !barriers->is_object()) return;
    for (const auto& item : barriers->items())
        r.read([&] {
            map.barriers.push_back(barrier(item.key(), item.value(), at("barriers", item.key())));
        });
}

void read_traffic(SectionReader& r, const Json& root, CityMap& map) {
    read_list(r, root, "traffic", [&](const Json& j, const std::string& w) {
        map.traffic.push_back(traffic_lane(j, w));
    });
}

void read_map(SectionReader& r, std::string_view json, CityMap& map) {
    Json root;
    r.read([&] { root = engine::json::parse(json); });
    if (!root.is_object()) {
        if (!root.is_null()) r.note(FormatError("the file: expected an object"));
        return;
    }
    r.read([&] {
        require_object(root, "the file",
                       {"comment", "ground", "grid", "ring", "rough_track", "toll_plaza",
                        "barriers", "buildings", "traffic", "levels", "cross_promotion_url"});
    });
    if (auto url = root.find("cross_promotion_url"); url != root.end()) {
        if (url->is_string())
            map.cross_promotion_url = url->get<std::string>();
        else
            r.note(FormatError("cross_promotion_url: expected a string"));
    }
    read_section(r, root, "ground", map.ground, &ground);
    read_section(r, root, "grid", map.grid, &grid);
    read_section(r, root, "ring", map.ring, &ring);
    read_section(r, root, "rough_track", map.rough_track, &rough_track);
    read_section(r, root, "toll_plaza", map.toll_plaza, &toll_plaza);
    read_section(r, root, "buildings", map.buildings, &buildings);
    read_barriers(r, root, map);
    read_traffic(r, root, map);
    read_levels(r, root, map);
}

}  // namespace

const LevelLayout* CityMap::level(int level_no) const {
    for (const LevelLayout& l : levels)
        if (l.level_no == level_no) return &l;
    return nullptr;
}

const BarrierLayout* CityMap::barrier(std::string_view name) const {
    for (const BarrierLayout& b : barriers)
        if (b.name == name) return &b;
    return nullptr;
}

CityMap parse_city_map(std::string_view json, std::string_view source) {
    CityMap map;
    SectionReader r{std::string(source)};
    read_map(r, json, map);
    r.report();
    return map;
}

CityMap load_city_map(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::json::read_file(file);
    if (!text) {
        engine::log_error("scene: " + file.string() + ": cannot be read");
        return {};
    }
    return parse_city_map(*text, file.string());
}

}  // namespace game::city
