// The city level's way-finding on the screen: the live minimap in the driving screen's top
// right corner (north up, the city's streets with the level's route around the bus, an arrow for
// the bus pointing the way it faces and a dot for the next target, at the edge while it is
// farther), the distance to that target along the route under it
// ("Stop 230 m") and under that the next turn ("Turn right in 80 m"), and the same marks on the
// full-screen map panel, where the bus's arrow says "You are here" and every target not yet
// reached carries its name.
//
// The bus keeps to the route while it is on the road the route runs along and faces along it.
// Facing against it, the distance line says "Wrong way" and the line under it "Turn back"; off
// the route's road, "Off route" over where the route is from the bus ("Route: 40 m left"), and
// both maps mark the nearest point of the route, the way back. The minimap and the lines turn
// red while the bus is off its course.
//
// The targets are the level's stop (its pick-up volume), the toll plaza and the drop-off point,
// in driving order. A stop counts as reached once its volume is gone (the boarding takes it
// away); the toll plaza once the bus has driven past it along the route; the drop-off point is
// the last target and stays the next one to the end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/career/scene/city_build.h"

namespace game::city {

class CityMinimap : public engine::Behaviour {
public:
    enum class Kind { stop, toll, drop_off };
    enum class Course { on_route, wrong_way, off_route };
    struct Target {
        Kind kind;
        float distance;         // metres along the route
        engine::Vec3 position;  // of its volume
        engine::Ref<engine::GameObject> trigger;
        bool reached = false;
    };
    // A picture of the city's map (the whole ground, `half_size` metres each way from the map's
    // centre) with the marks placed on it: the bus's, one per target and the way back to the
    // route. A view with a span shows only the map's part that many metres each way around the
    // bus, the bus in its middle; a mark beyond it waits at the picture's edge, the way it lies.
    struct View {
        engine::Ref<engine::ui::RectTransform> picture, bus, way_back;
        std::vector<engine::Ref<engine::ui::RectTransform>> targets;
        bool every_target = false;  // true: every target not reached; false: the next one only
        float span = 0;             // metres each way around the bus; 0: the whole map
        float mark = 0;             // the marks' size, that keeps them inside at the edge
    };

    Route route;
    std::vector<RouteTurn> turns;
    std::vector<Target> targets;
    float half_size = 900;
    engine::Ref<engine::GameObject> bus;
    std::vector<View> views;
    engine::Ref<engine::ui::Text> distanceText, turnText;
    // Backings that turn red while the bus is off its course: the minimap's frame and the lines'.
    std::vector<engine::Ref<engine::ui::Image>> warnings;

    void update() override;

    // The first target not yet reached; nullptr for a level without targets.
    const Target* next_target() const;
    // Metres along the route from the bus to the next target (0 once the bus is past it).
    float distance_to_next() const { return distance_to_next_; }
    Course course() const { return course_; }
    // How far along the route the point nearest to `p` lies.
    float along_route(engine::Vec3 p) const;
    static const char* name_of(Kind kind);

private:
    // What a line under the minimap says, as numbers: the course, what it names (the target's
    // kind, the turn, where the route lies) and its metres (-1: "here" or "now").
    struct Line {
        Course course;
        int what, metres;
        bool operator==(const Line&) const = default;
    };
    // The line last written to a text.
    struct Shown {
        const engine::ui::Text* on = nullptr;
        Line line{};
    };
    engine::ui::Vec2 on_picture(const View& view, engine::Vec3 world, engine::Vec3 bus_at) const;
    Line turn_line(float along) const;
    std::string turn_text(Line line) const;
    Line way_back_line(engine::Vec3 at, engine::Vec3 heading, engine::Vec3 back) const;
    static std::string way_back_text(Line line);
    void write(engine::ui::Text& text, Line line, Shown& shown,
               std::string (*words)(const CityMinimap&, Line)) const;
    float distance_to_next_ = 0;
    Course course_ = Course::on_route;
    Shown distance_shown_, turn_shown_;
};

}  // namespace game::city
