// What the parts of the city scene builder share: the build in progress (engine, map, level
// controller, the play selection it is built for), the materials every prop draws with, small
// object helpers, the route geometry that places triggers and markers, and the bus-local walking
// paths. Each part fills the controller fields of its objects:
//   city_geometry.cpp   the helpers, route geometry and walking paths declared here
//   city_materials.cpp  materials and their holders, render settings, the directional light
//   city_map.cpp        ground, roads, buildings, rough track, toll plaza, barriers, traffic
//   city_levels.cpp     the ten level roots: triggers, obstacles, poses, markers, walkers
//   city_buses.cpp      the four buses and everything they carry
//   city_views.cpp      camera rig, timelines, cutscene cameras, intro figures, marker objects
//   city_audio.cpp      the sound sources and the music players
//   city_ui.cpp         the canvas: driving screen, panels and their buttons
//   city_world.cpp      the order of the world props below, each in its own file:
//     city_gauges.cpp     the driving screen's stopwatch, odometer and speed gauge
//     city_map_panel.cpp  the map button and the city's map over the whole screen
//     city_skies.cpp      the season skies of the pause panel, the rain level's thunderstorm
//     city_roadside.cpp   the advert board, the route markers, the toll plaza's beacon
//     city_depot.cpp      the first level's depot gate and its guard
//     city_start_hint.cpp the third level's start arch and its tip
//   city_lamps.cpp      the rain level's street lamps
//   city_road_arrows.cpp the arrows on the road before each turn of the level's route
//   city_minimap.cpp    the live minimap, the distance to the next target, the map panel's marks
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/geometry.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_content.h"
#include "game/common/figure_look.h"
#include "game/common/scene_parts.h"
#include "game/common/ui_theme.h"
#include "kit/autopilot/route.h"
#include "kit/vehicle/driver_input.h"

namespace game {
class MusicPlayer;
}

namespace game::city {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using parts::box;
using parts::draw;
using parts::indexed;
using parts::make;

inline constexpr int kBuses = 4;
inline constexpr int kLevels = 10;

// The materials props draw with (the controller's own materials are its fields). `scenery` is
// plain white: the vertex colours of trees, lamps, roofs and shelters show as they are.
struct Palette {
    engine::Ref<engine::Material> building, scenery, dirt, booth, barrier, cone, marker, effect,
        figure, glass, lamp, indicator, rain, car;
};

struct Build {
    engine::Engine& e;
    const CityMap& map;
    Mode1Gameplay& g;
    int level_no;  // the level the scene starts
    int bus_index;
    Palette palette;
    MusicPlayer* music_player = nullptr;  // made with the sounds, given its buttons by the UI
    // The on-screen pedals and steering buttons: one held input every bus also listens to.
    std::shared_ptr<kit::HeldInput> touch = std::make_shared<kit::HeldInput>();
    engine::ui::UiMaker ui = ui_maker(e);
};

// A solid box prop standing on its base at `at`: the object is scaled to `size` and carries a
// unit box collider and a unit box renderer, both standing on the object's origin. `mesh` draws
// another unit shape standing on its base instead ("" draws nothing: a merged mesh shows it).
GameObject& box_prop(Build& b, std::string name, GameObject& parent, Vec3 at, Vec3 size,
                     engine::Ref<engine::Material> m, Quat rotation = {},
                     std::string mesh = "box_base");
// A kinematic figure body (walkers): door and drop-off volumes see it, static props do not.
void figure_body(GameObject& o);

// ---------------------------------------------------------------- route geometry

struct Pose {
    Vec3 position;
    Quat rotation;
};

// The kerb side of a road: to the right of the way the bus drives (traffic keeps right).
Vec3 right_of(Vec3 forward);
Quat facing(Vec3 forward);

struct RoutePoint {
    Vec3 position;  // on the road's centre line
    Vec3 forward;   // along the route
    float width;    // of the road there
};

// A level's route: the polyline along road centres (kit::Route) with the width of the road each
// segment lies on, sampled by distance from its start.
class Route {
public:
    Route() = default;
    Route(std::vector<Vec3> points, const CityMap& map);
    float length() const { return line_.length(); }
    // The point that far along; distances past either end clamp to it.
    RoutePoint at(float distance) const;
    const kit::Route& line() const { return line_; }

private:
    kit::Route line_;
    std::vector<float> widths_;  // per segment
};

// The width of the road a segment lies on: the ring road's on the ring lines, else a street's.
float road_width(const CityMap& map, Vec3 from, Vec3 to);
// A street's width (the map's, or a usual one when the map has no grid).
float street_width(const CityMap& map);
// A bus standing at the kerb beside that point, facing along the route.
Pose kerb_pose(const RoutePoint& p);
// `local` (bus-local, as the walking paths are) from a bus standing on `pose`.
Vec3 from_pose(const Pose& pose, Vec3 local);

// An arrow on the road of a level's route (city_road_arrows.cpp), in the lane the bus drives.
struct RoadArrow {
    Pose pose;
    enum Way { straight, left, right } way;
};
// Two straight arrows after the start, then four ahead of every turn, bent the way it turns.
std::vector<RoadArrow> road_arrows(const std::vector<Vec3>& route, const CityMap& map);
// A turn of a route: the distance of its corner along the route and the way it goes. A bend of
// under about 17 degrees is straight on and no turn.
struct RouteTurn {
    float distance;
    bool right;
};
std::vector<RouteTurn> route_turns(const std::vector<Vec3>& route);

// ---------------------------------------------------------------- walking paths

// The walking paths of every bus, in bus-local metres (x right, z forward): boarding paths run
// from the kerb about 5 m right of the door to the door step, into the door's catching volume;
// drop-off paths run from the door step out to the pavement, into the drop-off volume. Walkers
// are placed on the first point when they set off (kit/path/path_follower.h), so boarding
// walkers queue on the pavement from that point back along the kerb.
enum class Walk { pick, pick2, pick_l3, drop, drop1 };
const std::vector<Vec3>& walk_points(Walk walk);
// The door step, where alighting walkers wait.
inline constexpr Vec3 kDoorStep{1.9f, 0, 4.5f};
// Where boarding walker number k of a stop queues, for a bus on `stop`.
Vec3 queue_spot(const Pose& stop, Walk walk, int k);

// ---------------------------------------------------------------- the parts

void build_materials(Build& b);
void apply_render_settings(Build& b);
void build_map(Build& b);
void build_levels(Build& b);
void build_buses(Build& b);
void build_views(Build& b);
// After the canvas: the world props (city_world.cpp), made by the parts below.
void build_world_props(Build& b);
// On the driving screen `screen` (its controls): the gauges; the map button, and over `canvas`
// the map it opens.
void build_driving_gauges(Build& b, GameObject& screen);
void build_map_panel(Build& b, GameObject& screen, GameObject& canvas);
void build_season_skies(Build& b);
void build_thunderstorm(Build& b);
// Under `props`, the root of the world props.
void build_toll_beacon(Build& b, GameObject& props);
void build_depot_gate(Build& b, GameObject& props);
void build_advert_board(Build& b, GameObject& props);
void build_route_markers(Build& b, GameObject& props);
void build_start_hint(Build& b, GameObject& props);
// After the world props: the rain level's street lamps (city_lamps.cpp).
void build_lamps(Build& b);
void build_audio(Build& b);
void build_ui(Build& b);
// Whether the bus is in the player's hands: not while the driving controls are away or a boarding
// or the drop-off runs (city_ui.cpp).
std::function<bool()> bus_in_hand(Build& b);
// The arrows of road_arrows() for the selected level (city_road_arrows.cpp).
void build_road_arrows(Build& b);
// After the world props: the live minimap in the driving screen's corner, the distance to the
// next target under it, and the map panel's markers (city_minimap.cpp).
void build_minimap(Build& b);

// Where a driving-screen element anchored at `anchor` (fractions of the window: {0, 0} bottom
// left, {1, 1} top right) stands from its anchor, for a place `at` given in units of the canvas's
// 1920 × 1080 reference from its centre: on a 16:9 window it stands at `at`, on a wider or taller
// one it moves out with its edge or corner, where the player's thumbs are.
engine::ui::Vec2 from_anchor(engine::ui::Vec2 at, engine::ui::Vec2 anchor);

}  // namespace game::city
