// Reading a level's route and the marks along it (see route_content.h).
#include "game/common/route_content.h"

#include "kit/autopilot/route.h"

namespace game {

namespace {

namespace json = engine::json;

// Checks the shape before touching the elements, and relies on json::fail not returning. Every
// fault is reported at the path of the element that caused it.
RouteMark mark(json::SectionReader& r, const json::Json& j, const std::string& w,
               const RouteMarkKind& kind, float route_length) {
    bool sized = j.is_array() && (j.size() == 2 || (kind.lengths && j.size() == 3));
    if (!sized || !j[0].is_string())
        json::fail(w, kind.lengths ? "expected [tag, distance] or [tag, distance, length]"
                                   : "expected [tag, distance]");
    // A mark without a third element gets length 0, which stands for the usual depth; a given
    // length must lie within kind.length.
    RouteMark m{j[0].get<std::string>(), json::number(j[1], json::at(w, 1)),
                j.size() == 3 ? r.number(j[2], json::at(w, 2), kind.length) : 0};
    if (m.tag.empty()) json::fail(json::at(w, 0), "empty tag");
    // Both ends of the route are allowed. The message cuts the length to whole metres, so a route
    // of 812.7 m reads "0 to 812" though 812.5 passes.
    if (m.distance < 0 || m.distance > route_length)
        json::fail(json::at(w, 1),
                   "not on the route (0 to " + std::to_string(int(route_length)) + " m)");
    return m;
}

}  // namespace

LevelRoute read_level_route(json::SectionReader& r, const json::Json& j, const std::string& w,
                            const RouteMarkKind& kind) {
    LevelRoute l;
    l.level_no = json::whole(json::required(j, "level_no", w), json::at(w, "level_no"));
    if (l.level_no < 0 || l.level_no > 9) json::fail(json::at(w, "level_no"), "expected 0 to 9");
    l.route = r.polyline(json::required(j, "route", w), json::at(w, "route"), kind.points,
                         kind.coordinate);
    // Measured before the marks are read, because each distance is checked against it.
    const float length = kit::Route(l.route).length();
    const std::string where = json::at(w, kind.key);
    const json::Json& marks = json::required(j, kind.key, w);
    std::size_t n = r.count(marks, where, kind.marks);
    for (std::size_t i = 0; i < n; ++i) {
        l.marks.push_back(mark(r, marks[i], json::at(where, i), kind, length));
        // Equal distances pass: 40, 40, 55 is accepted, while 40, 55, 50 fails at index 2.
        if (i > 0 && l.marks[i].distance < l.marks[i - 1].distance)
            json::fail(json::at(where, i), std::string("before the ") + kind.noun + " it follows");
    }
    return l;
}

}  // namespace game
