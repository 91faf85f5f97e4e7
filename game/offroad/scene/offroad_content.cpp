// Reading the off-road map file, strictly and section by section (see offroad_content.h).
#include "game/offroad/scene/offroad_content.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace game::offroad {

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

float positive(const Json& j, const std::string& where) {
    float v = number(j, where);
    if (v <= 0) fail(where, "expected a number above 0");
    return v;
}

float field(const Json& j, const char* key, const std::string& w) {
    return number(required(j, key, w), at(w, key));
}
float positive_field(const Json& j, const char* key, const std::string& w) {
    return positive(required(j, key, w), at(w, key));
}

int whole(const Json& j, const std::string& where, int least) {
    if (!j.is_number_integer()) fail(where, "expected a whole number");
    int v = j.get<int>();
    if (v < least) fail(where, "below " + std::to_string(least));
    return v;
}

engine::Vec3 point(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) fail(where, "expected a point [x, z]");
    return {number(j[0], at(where, 0)), 0, number(j[1], at(where, 1))};
}

std::vector<engine::Vec3> polyline(const Json& j, const std::string& where) {
    std::vector<engine::Vec3> out;
    for (std::size_t i = 0; i < list(j, where).size(); ++i)
        out.push_back(point(j[i], at(where, i)));
    if (out.size() < 2) fail(where, "expected at least 2 points");
    return out;
}

float length_of(const std::vector<engine::Vec3>& line) {
    float total = 0;
    for (std::size_t i = 1; i < line.size(); ++i) total += distance(line[i - 1], line[i]);
    return total;
}

TerrainLayout terrain(const Json& j, const std::string& w) {
    require_object(j, w, {"size", "cell", "road_width", "flat_margin", "blend"});
    TerrainLayout t{positive_field(j, "size", w), positive_field(j, "cell", w),
                    positive_field(j, "road_width", w), field(j, "flat_margin", w),
                    positive_field(j, "blend", w)};
    if (t.cell > t.size) fail(at(w, "cell"), "larger than the terrain");
    if (t.flat_margin < 0) fail(at(w, "flat_margin"), "below 0");
    return t;
}

HillLayout hill(const Json& j, const std::string& w) {
    require_object(j, w, {"at", "radius", "height"});
    return {point(required(j, "at", w), at(w, "at")), positive_field(j, "radius", w),
            positive_field(j, "height", w)};
}

RiverLayout river(const Json& j, const std::string& w) {
    require_object(j, w, {"points", "width", "depth"});
    return {polyline(required(j, "points", w), at(w, "points")), positive_field(j, "width", w),
            positive_field(j, "depth", w)};
}

ScatterLayout scatter(const Json& j, const std::string& w) {
    require_object(j, w, {"count", "seed", "clearance"});
    return {whole(required(j, "count", w), at(w, "count"), 0),
            std::uint32_t(whole(required(j, "seed", w), at(w, "seed"), 0)),
            field(j, "clearance", w)};
}

TrafficLayout traffic_lane(const Json& j, const std::string& w) {
    require_object(j, w, {"points", "speed_kmh", "cars"});
    return {polyline(required(j, "points", w), at(w, "points")), positive_field(j, "speed_kmh", w),
            whole(required(j, "cars", w), at(w, "cars"), 0)};
}

// [tag, distance] or [tag, distance, length].
VolumeLayout volume(const Json& j, const std::string& w, float route_length) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3) || !j[0].is_string())
        fail(w, "expected [tag, distance] or [tag, distance, length]");
    VolumeLayout v{j[0].get<std::string>(), number(j[1], at(w, 1)),
                   j.size() == 3 ? positive(j[2], at(w, 2)) : 0};
    if (v.tag.empty()) fail(at(w, 0), "empty tag");
    if (v.distance < 0 || v.distance > route_length)
        fail(at(w, 1), "not on the route (0 to " + std::to_string(int(route_length)) + " m)");
    return v;
}

LevelLayout level(const Json& j, const std::string& w) {
    require_object(j, w, {"level_no", "route", "volumes"});
    LevelLayout l;
    l.level_no = whole(required(j, "level_no", w), at(w, "level_no"), 0);
    if (l.level_no > 9) fail(at(w, "level_no"), "expected 0 to 9");
    l.route = polyline(required(j, "route", w), at(w, "route"));
    const float length = length_of(l.route);
    const std::string where = at(w, "volumes");
    const Json& volumes = list(required(j, "volumes", w), where);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        l.volumes.push_back(volume(volumes[i], at(where, i), length));
        if (i > 0 && l.volumes[i].distance < l.volumes[i - 1].distance)
            fail(at(where, i), "before the volume it follows");
    }
    return l;
}

void read_map(SectionReader& r, std::string_view text, OffroadMap& map) {
    Json root;
    r.read([&] { root = engine::json::parse(text); });
    if (!root.is_object()) {
        if (!root.is_null()) r.note(FormatError("the file: expected an object"));
        return;
    }
    r.read([&] {
        require_object(root, "the file",
                       {"comment", "terrain", "hills", "rivers", "trees", "rocks", "traffic",
                        "cross_promotion_urls", "levels"});
    });
    r.read([&] { map.terrain = terrain(section(root, "terrain"), "terrain"); });
    r.read([&] { map.trees = scatter(section(root, "trees"), "trees"); });
    r.read([&] { map.rocks = scatter(section(root, "rocks"), "rocks"); });
    r.read([&] {
        const Json& urls = list(section(root, "cross_promotion_urls"), "cross_promotion_urls");
        if (urls.size() != 2) fail("cross_promotion_urls", "expected two addresses");
        for (std::size_t i = 0; i < 2; ++i)
            map.cross_promotion_urls[i] =
                engine::json::text(urls[i], at("cross_promotion_urls", i));
    });
    read_list(r, root, "hills",
              [&](const Json& j, const std::string& w) { map.hills.push_back(hill(j, w)); });
    read_list(r, root, "rivers",
              [&](const Json& j, const std::string& w) { map.rivers.push_back(river(j, w)); });
    read_list(r, root, "traffic", [&](const Json& j, const std::string& w) {
        map.traffic.push_back(traffic_lane(j, w));
    });
    read_list(r, root, "levels", [&](const Json& j, const std::string& w) {
        LevelLayout l = level(j, w);
        if (map.level(l.level_no))
            fail(at(w, "level_no"), "a second level " + std::to_string(l.level_no));
        map.levels.push_back(std::move(l));
    });
}

}  // namespace

const LevelLayout* OffroadMap::level(int level_no) const {
    for (const LevelLayout& l : levels)
        if (l.level_no == level_no) return &l;
    return nullptr;
}

OffroadMap parse_offroad_map(std::string_view json, std::string_view source) {
    OffroadMap map;
    SectionReader r{std::string(source)};
    read_map(r, json, map);
    r.report();
    return map;
}

OffroadMap load_offroad_map(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::json::read_file(file);
    if (!text) {
        engine::log_error("scene: " + file.string() + ": cannot be read");
        return {};
    }
    return parse_offroad_map(*text, file.string());
}

}  // namespace game::offroad
