// The city level's minimap, distance to the next target and the map panel's marks (see
// city_minimap.h), and their building.
#include "game/career/scene/city_minimap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/career/scene/city_build.h"
#include "game/common/speed_gauge.h"

namespace game::city {

namespace ui = engine::ui;
using ui::Vec2;

// ---------------------------------------------------------------- the behaviour

namespace {

// Past the toll plaza by this much along the route, the bus has gone through it.
constexpr float kPastToll = 5;
// Nearer than this the target is where the bus stands.
constexpr float kHere = 15;
// Farther than this beyond the edge of the route's road, the bus has left the route.
constexpr float kOffRoad = 6;
// Facing the route's way by less than this (the cosine: about 115 degrees off), the bus drives
// the wrong way.
constexpr float kWrongWay = -0.4f;
// The next turn shows from this far ahead, and until the bus is kPastCorner past its corner.
constexpr float kAnnounce = 250, kPastCorner = 8;
// "Now": the bus turns about its rear axle, 9 m behind its nose, so with the wheel at full lock a
// right turn from its lane into the lane of the street it turns into begins with its middle about
// 8 m short of the crossing's centre, and a left one (into the far lane) about level with it. The
// line says "now" a moment before, for the driver to act on it.
constexpr float kTurnRightNow = 10, kTurnLeftNow = 3;
// Within this cosine of the bus's heading the way back lies ahead (or behind).
constexpr float kStraight = 0.7f;
// Behind the minimap and the lines under it; red while the bus is off its course.
constexpr engine::Color kBackdrop{0.05f, 0.08f, 0.15f, 0.8f};
constexpr engine::Color kWarning{0.62f, 0.1f, 0.06f, 0.9f};

int rounded(float metres, int step) {
    return int(metres / float(step) + 0.5f) * step;
}

}  // namespace

const char* CityMinimap::name_of(Kind kind) {
    switch (kind) {
        case Kind::stop:
            return "Stop";
        case Kind::toll:
            return "Toll";
        case Kind::drop_off:
            return "Drop-off";
    }
    return "";
}

float CityMinimap::along_route(Vec3 p) const {
    float length = route.length();
    return route.line().project(p, 0, length, length);
}

const CityMinimap::Target* CityMinimap::next_target() const {
    for (const Target& t : targets)
        if (!t.reached) return &t;
    return targets.empty() ? nullptr : &targets.back();
}

Vec2 CityMinimap::on_picture(const View& view, Vec3 world, Vec3 bus_at) const {
    Vec2 size = view.picture->rect().size();
    if (size.x <= 0) size = view.picture->size_delta;
    if (view.span <= 0) {
        float h = half_size > 0 ? half_size : 1;
        return {world.x / h * size.x / 2, world.z / h * size.y / 2};
    }
    Vec2 p{(world.x - bus_at.x) / view.span * size.x / 2,
           (world.z - bus_at.z) / view.span * size.y / 2};
    float reach = std::min(size.x, size.y) / 2 - view.mark / 2;
    float farthest = std::max(std::abs(p.x), std::abs(p.y));
    return farthest > reach && farthest > 0 ? p * (reach / farthest) : p;
}

CityMinimap::Line CityMinimap::turn_line(float along) const {
    for (std::size_t i = 0; i < turns.size(); ++i) {
        float left = turns[i].distance - along;
        if (left < -kPastCorner) continue;
        if (left > kAnnounce) break;
        bool now = left < (turns[i].right ? kTurnRightNow : kTurnLeftNow);
        return {Course::on_route, int(i), now ? -1 : rounded(left, 10)};
    }
    return {Course::on_route, -1, 0};
}

std::string CityMinimap::turn_text(Line line) const {
    if (line.what < 0) return "";
    std::string way = turns[std::size_t(line.what)].right ? "right" : "left";
    if (line.metres < 0) return "Turn " + way + " now";
    return "Turn " + way + " in " + std::to_string(line.metres) + " m";
}

CityMinimap::Line CityMinimap::way_back_line(Vec3 at, Vec3 heading, Vec3 back) const {
    Vec3 to = back - at;
    to.y = 0;
    float metres = to.length();
    Vec3 way = metres > 0 ? to * (1 / metres) : heading;
    float ahead = engine::dot(way, heading);
    int where = ahead > kStraight                         ? 0
                : ahead < -kStraight                      ? 1
                : engine::dot(way, right_of(heading)) > 0 ? 2
                                                          : 3;
    return {Course::off_route, where, rounded(metres, 5)};
}

std::string CityMinimap::way_back_text(Line line) {
    static constexpr const char* kWhere[] = {"ahead", "behind", "right", "left"};
    return "Route: " + std::to_string(line.metres) + " m " + kWhere[line.what];
}

void CityMinimap::write(engine::ui::Text& text, Line line, Shown& shown,
                        std::string (*words)(const CityMinimap&, Line)) const {
    if (shown.on == &text && shown.line == line) return;
    shown = {&text, line};
    text.text = words(*this, line);
}

void CityMinimap::update() {
    if (!bus || route.line().empty()) return;
    const engine::Transform& placed = bus->transform();
    Vec3 at = placed.position();
    Vec3 heading = placed.rotation() * Vec3{0, 0, 1};
    heading.y = 0;
    heading = heading.length() > 0 ? heading.normalized() : Vec3{0, 0, 1};
    float along = along_route(at);
    RoutePoint nearest = route.at(along);
    float gap = std::hypot(at.x - nearest.position.x, at.z - nearest.position.z);
    course_ = gap > nearest.width / 2 + kOffRoad                  ? Course::off_route
              : engine::dot(heading, nearest.forward) < kWrongWay ? Course::wrong_way
                                                                  : Course::on_route;

    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        Target& t = targets[i];
        if (!t.trigger) t.reached = true;  // its volume did its work and went
        if (t.kind == Kind::toll && along > t.distance + kPastToll) t.reached = true;
    }
    const Target* next = next_target();
    distance_to_next_ = next ? std::max(0.0f, next->distance - along) : 0;
    // The lines are written out only when what they say changes.
    if (distanceText && next) {
        Line line{course_, int(next->kind), 0};
        if (course_ == Course::on_route)
            line.metres = distance_to_next_ < kHere ? -1 : int(distance_to_next_ + 0.5f);
        write(*distanceText, line, distance_shown_, [](const CityMinimap&, Line l) {
            switch (l.course) {
                case Course::on_route:
                    return std::string(name_of(Kind(l.what))) + " " +
                           (l.metres < 0 ? std::string("here") : std::to_string(l.metres) + " m");
                case Course::wrong_way:
                    return std::string("Wrong way");
                case Course::off_route:
                    break;
            }
            return std::string("Off route");
        });
    }
    if (turnText) {
        Line line = course_ == Course::on_route    ? turn_line(along)
                    : course_ == Course::wrong_way ? Line{Course::wrong_way, 0, 0}
                                                   : way_back_line(at, heading, nearest.position);
        write(*turnText, line, turn_shown_, [](const CityMinimap& m, Line l) {
            switch (l.course) {
                case Course::on_route:
                    return m.turn_text(l);
                case Course::wrong_way:
                    return std::string("Turn back");
                case Course::off_route:
                    break;
            }
            return way_back_text(l);
        });
        if (engine::Transform* line = turnText->game_object().transform().parent())
            line->game_object().set_active(!turnText->text.empty());
    }
    for (const auto& backing : warnings)
        if (backing) backing->color = course_ == Course::on_route ? kBackdrop : kWarning;

    // On a north-up map the bus's arrow turns with it: counter-clockwise from pointing north.
    float turned = std::atan2(-heading.x, heading.z) * 180 / std::numbers::pi_v<float>;
    for (View& view : views) {
        if (!view.picture) continue;
        if (view.span > 0)
            if (auto* image = view.picture->game_object().get_component<ui::Image>()) {
                // The texture's rows run from the map's north edge down.
                float h = half_size > 0 ? half_size : 1;
                image->uv_rect = {
                    {(at.x - view.span + h) / (2 * h), (h - at.z - view.span) / (2 * h)},
                    {(at.x + view.span + h) / (2 * h), (h - at.z + view.span) / (2 * h)}};
            }
        if (view.bus) {
            view.bus->anchored_position = on_picture(view, at, at);
            view.bus->transform().set_local_rotation(engine::Quat::euler(0, 0, turned));
        }
        if (view.way_back) {
            view.way_back->anchored_position = on_picture(view, nearest.position, at);
            view.way_back->game_object().set_active(course_ == Course::off_route);
        }
        for (std::size_t i = 0; i < view.targets.size() && i < targets.size(); ++i) {
            if (!view.targets[i]) continue;
            const Target& t = targets[i];
            bool shown = !t.reached && (view.every_target || &t == next);
            view.targets[i]->anchored_position = on_picture(view, t.position, at);
            view.targets[i]->game_object().set_active(shown);
        }
    }
}

REGISTER_CLASS(CityMinimap, "CityMinimap") {
    b.field("half_size", &CityMinimap::half_size)
        .field("bus", &CityMinimap::bus)
        .field("distanceText", &CityMinimap::distanceText)
        .field("turnText", &CityMinimap::turnText);
}

// ---------------------------------------------------------------- building

namespace {

constexpr Vec2 kMinimapAt{810, 250}, kMinimapSize{260, 260};
// The lines reach the screen's edge and their font is the least that reads on the smallest
// window: so "Route: 995 m behind", the longest line, stays on one line in its box.
constexpr Vec2 kDistanceAt{810, 92}, kTurnAt{810, 50}, kLineSize{300, 40};
constexpr int kLineFont = 27;
constexpr float kMinimapMark = 20, kPanelMark = 34;
// The minimap's metres each way around the bus: the next corners and the streets beside.
constexpr float kMinimapSpan = 200;
constexpr engine::Color kBusColour{0.25f, 0.65f, 1, 1};
constexpr engine::Color kWayBackColour{1, 1, 1, 1};
constexpr const char* kBusArrow = "map_bus_arrow";

engine::Color colour_of(CityMinimap::Kind kind) {
    switch (kind) {
        case CityMinimap::Kind::stop:
            return {0.2f, 0.9f, 0.3f, 1};
        case CityMinimap::Kind::toll:
            return {1, 0.8f, 0.1f, 1};
        case CityMinimap::Kind::drop_off:
            return {0.95f, 0.25f, 0.2f, 1};
    }
    return {1, 1, 1, 1};
}

// The bus's mark: an arrowhead pointing up the picture (north), white in a dark rim, for the
// mark's tint to colour.
void add_arrow_texture(engine::Engine& e) {
    auto& textures = e.system<engine::TextureLibrary>();
    if (textures.find(kBusArrow)) return;
    constexpr int kSize = 64, kSamples = 4;
    // Tip, left wing, notch, right wing, in pixels from the top left.
    const Vec2 shape[4] = {{32, 3}, {8, 60}, {32, 45}, {56, 60}};
    auto inside = [&](Vec2 p, float grow) {
        Vec2 centre{32, 40};
        auto corner = [&](int i) { return centre + (shape[i] - centre) * grow; };
        auto side = [](Vec2 a, Vec2 b, Vec2 q) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        auto in_triangle = [&](Vec2 a, Vec2 b, Vec2 c) {
            float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
            return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        };
        return in_triangle(corner(0), corner(1), corner(2)) ||
               in_triangle(corner(0), corner(2), corner(3));
    };
    auto arrow = std::make_shared<engine::TextureData>(kSize, kSize, engine::Color{1, 1, 1, 0});
    arrow->repeat = false;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float body = 0, rim = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Vec2 p{float(x) + (float(sx) + 0.5f) / kSamples,
                           float(y) + (float(sy) + 0.5f) / kSamples};
                    if (inside(p, 0.8f))
                        body += 1;
                    else if (inside(p, 1))
                        rim += 1;
                }
            float n = float(kSamples * kSamples), cover = (body + rim) / n;
            float light = cover > 0 ? body / (body + rim) : 0;
            float shade = 0.08f + 0.92f * light;
            arrow->set(x, y, {shade, shade, shade, cover});
        }
    textures.add(kBusArrow, std::move(arrow));
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The level's targets in driving order, each with its volume among the level root's children.
std::vector<CityMinimap::Target> targets_of(Build& b, const LevelLayout& layout,
                                            const Route& route) {
    std::vector<CityMinimap::Target> out;
    GameObject* root = std::size_t(b.level_no) < b.g.Levels.size()
                           ? b.g.Levels[std::size_t(b.level_no)].get()
                           : nullptr;
    if (!root || layout.route.size() < 2) return out;
    std::vector<engine::Transform*> volumes = root->transform().children();
    for (const TriggerLayout& t : layout.triggers) {
        CityMinimap::Kind kind;
        if (starts_with(t.tag, "PickCube"))
            kind = CityMinimap::Kind::stop;
        else if (t.tag == "tollplaza")
            kind = CityMinimap::Kind::toll;
        else if (starts_with(t.tag, "CmpCube"))
            kind = CityMinimap::Kind::drop_off;
        else
            continue;
        // The first volume of that name not taken yet: levels with two stops have two.
        auto found = std::find_if(volumes.begin(), volumes.end(), [&](engine::Transform* v) {
            return v && v->game_object().name() == t.tag;
        });
        if (found == volumes.end()) continue;
        out.push_back({kind, t.distance, route.at(t.distance).position, &(*found)->game_object()});
        *found = nullptr;
    }
    return out;
}

ui::Image& disc(Build& b, std::string name, GameObject& parent, float size, engine::Color c) {
    return b.ui.image(std::move(name), parent, {0, 0}, {size, size}, kDialSprite, c);
}

// The marks of one view on `picture`; with captions on the map panel.
CityMinimap::View marks(Build& b, GameObject& picture, const CityMinimap& minimap, float size,
                        bool captions) {
    CityMinimap::View view;
    view.picture = picture.get_component<ui::RectTransform>();
    view.every_target = captions;
    view.mark = size;
    for (std::size_t i = 0; i < minimap.targets.size(); ++i) {
        CityMinimap::Kind kind = minimap.targets[i].kind;
        ui::Image& mark = disc(b, indexed("Target", int(i)), picture, size, colour_of(kind));
        if (captions)
            b.ui.text("Name", mark.game_object(), {0, size}, {240, 44}, CityMinimap::name_of(kind),
                      32);
        view.targets.push_back(mark.game_object().get_component<ui::RectTransform>());
    }
    // Where the bus gets back onto the route, while it is off it: a white ring.
    ui::Image& back = disc(b, "Way_Back", picture, size, kWayBackColour);
    disc(b, "Hole", back.game_object(), size * 0.55f, {0.1f, 0.1f, 0.1f, 1});
    if (captions) b.ui.text("Name", back.game_object(), {0, size}, {240, 44}, "Way back", 32);
    back.game_object().set_active(false);
    view.way_back = back.game_object().get_component<ui::RectTransform>();
    // The bus's mark last: it draws over the others.
    ui::Image& bus =
        b.ui.image("Bus", picture, {0, 0}, Vec2{size, size} * 1.7f, kBusArrow, kBusColour);
    if (captions) {
        b.ui.text("Name", bus.game_object(), {0, -size}, {280, 44}, "You are here", 32,
                  engine::Color{0.6f, 0.85f, 1, 1});
    }
    view.bus = bus.game_object().get_component<ui::RectTransform>();
    return view;
}

// A line of text on its own backing, under the minimap.
ui::Text& line_under_map(Build& b, CityMinimap& minimap, std::string name, GameObject& screen,
                         Vec2 at, int font_size) {
    ui::Image& backing = b.ui.image(std::move(name), screen, from_anchor(at, ui::kTopRight),
                                    kLineSize, "", kBackdrop, ui::kTopRight);
    minimap.warnings.push_back(&backing);
    return b.ui.text("Text", backing.game_object(), {0, 0}, kLineSize, "", font_size);
}

}  // namespace

void build_minimap(Build& b) {
    const LevelLayout* layout = b.map.level(b.level_no);
    GameObject* canvas = b.e.find_path("Canvas");
    GameObject* screen = b.g.Controlls ? b.g.Controlls.get() : canvas;
    if (!layout || !screen || !canvas) return;

    add_dial_texture(b.e);
    add_arrow_texture(b.e);
    GameObject& holder = make(b.e, "Minimap_Controller", canvas);
    auto& minimap = holder.add_component<CityMinimap>();
    minimap.route = Route(layout->route, b.map);
    minimap.turns = route_turns(layout->route);
    minimap.targets = targets_of(b, *layout, minimap.route);
    minimap.half_size = b.map.ground ? b.map.ground->size / 2 : 700;
    if (std::size_t(b.bus_index) < b.g.Bus_Player.size())
        minimap.bus = b.g.Bus_Player[std::size_t(b.bus_index)];

    // On the driving screen's controls: it shows and hides with them.
    ui::Image& frame = b.ui.image("Minimap", *screen, from_anchor(kMinimapAt, ui::kTopRight),
                                  kMinimapSize, "", kBackdrop, ui::kTopRight);
    minimap.warnings.push_back(&frame);
    GameObject& picture =
        b.ui.image("Picture", frame.game_object(), {0, 0}, kMinimapSize - Vec2{12, 12}, "city_map")
            .game_object();
    minimap.views.push_back(marks(b, picture, minimap, kMinimapMark, false));
    minimap.views.back().span = kMinimapSpan;

    minimap.distanceText =
        &line_under_map(b, minimap, "Target_Distance", *screen, kDistanceAt, kLineFont);
    minimap.turnText = &line_under_map(b, minimap, "Next_Turn", *screen, kTurnAt, kLineFont);
    minimap.turnText->game_object().transform().parent()->game_object().set_active(false);

    if (engine::Transform* panel = canvas->transform().find("Large_Map/Picture"))
        minimap.views.push_back(marks(b, panel->game_object(), minimap, kPanelMark, true));
}

}  // namespace game::city
