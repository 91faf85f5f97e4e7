// A level's route as both maps' content files give it: its number ("level_no", 0 to 9), its
// route (a polyline of ground points) and the marks along it (a list of [tag, distance], or
// [tag, distance, length] where the kind takes lengths), in driving order and each on the route.
#pragma once

#include <string>
#include <vector>

#include "engine/core/json_reader.h"
#include "engine/core/math.h"

namespace game {

// A tagged volume along a route.
struct RouteMark {
    std::string tag;
    float distance = 0;  // metres along the route, its middle
    float length = 0;    // along the route; 0: the usual depth of its kind

    bool operator==(const RouteMark&) const = default;
};

struct LevelRoute {
    int level_no = 0;
    std::vector<engine::Vec3> route;
    std::vector<RouteMark> marks;
};

// What a map calls its marks and the ranges of its numbers.
struct RouteMarkKind {
    const char* key;   // the level's member that lists them ("triggers")
    const char* noun;  // one of them, in the fault line ("trigger")
    bool lengths;      // a mark may give its length
    engine::json::Range coordinate, points, marks, length;
};

// The level object `j` at `w`; the caller checks its keys and reads its other members.
LevelRoute read_level_route(engine::json::SectionReader& r, const engine::json::Json& j,
                            const std::string& w, const RouteMarkKind& kind);

}  // namespace game
