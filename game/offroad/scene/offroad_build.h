// What the parts of the off-road scene builder share: the build in progress (engine, map, the
// two behaviours whose fields the objects fill, the play selection it is built for), the
// materials, the ground's height, the level routes, and small object helpers. Objects are named
// after the field they fill ("parking_anim[3]"). The parts:
//   offroad_world.cpp    materials, sky, sun, render settings; terrain, dirt roads, river,
//                        bridges, trees, rocks and traffic, merged into one mesh per material
//   offroad_levels.cpp   the ten level roots: volumes, start poses, markers, route guides, walkers
//   offroad_buses.cpp    the four buses with their Player and everything they carry
//   offroad_views.cpp    the chase rig, the intro cameras and figures, the sounds
//   offroad_ui.cpp       the canvas: driving screen, instruction, toll, pause and completion panels
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_parts.h"
#include "game/common/ui_theme.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "game/offroad/scene/offroad_content.h"
#include "kit/autopilot/route.h"
#include "kit/vehicle/driver_input.h"

namespace game::offroad {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using parts::box;
using parts::draw;
using parts::indexed;
using parts::make;

inline constexpr int kBuses = 4;
inline constexpr int kLevels = 10;
inline constexpr float kStartDistance = 15;  // the start pose, metres along the route

// The terrain when the content file gives none, and the width of a river's banks, from the
// water's edge up to the road level.
inline constexpr TerrainLayout kFallbackTerrain{1000, 10, 10, 16, 50};
inline constexpr float kBank = 8;
// The world ends in a rim: the ground rises this high over this distance inside its edge, and a
// stone wall stands on the rim's crest. The roads keep clear of the rim.
inline constexpr float kRimWidth = 45, kRimHeight = 18;
inline constexpr float kWallHeight = 3, kWallThickness = 3;
// A checkpoint gate's two posts stand this far outside the road's edges, this thick.
inline constexpr float kGatePostOut = 0.5f, kGatePostWidth = 0.5f;
// 0 below lo, 1 above hi, smooth in between.
float smoothstep(float lo, float hi, float x);
// Distance in the ground plane from p to the nearest point of the polyline.
float polyline_distance(Vec3 p, const std::vector<Vec3>& line);

// The ground's height at a point: hills, levelled along the roads, cut by the river beds,
// rising to the rim at its edge.
class Ground {
public:
    explicit Ground(const OffroadMap& map);
    float height(float x, float z) const;
    // Distance in the ground plane to the nearest road centre line / river centre line.
    float road_distance(float x, float z) const;
    float river_distance(float x, float z) const;
    const TerrainLayout& terrain() const { return terrain_; }
    const std::vector<std::vector<Vec3>>& roads() const { return roads_; }

private:
    TerrainLayout terrain_;
    std::vector<HillLayout> hills_;
    std::vector<RiverLayout> rivers_;
    std::vector<std::vector<Vec3>> roads_;  // level routes and traffic loops (closed)
};

// A level's route, sampled by distance from its start.
using kit::Route;
using kit::RoutePoint;

// The materials the world and props draw with (the controller's own are its fields).
struct Palette {
    engine::Ref<engine::Material> terrain, dirt, water, wood, foliage, stone, marker, finish,
        effect, arrow, booth, figure, glass, tyre, lamp, car, gate, dust;
};

struct Build {
    engine::Engine& e;
    const OffroadMap& map;
    const Ground& ground;
    Gameplay& g;
    int level_no;
    int bus_index;
    Palette palette;
    // The on-screen pedals and steering pads: one held input every bus also listens to.
    std::shared_ptr<kit::HeldInput> touch = std::make_shared<kit::HeldInput>();
    std::vector<Player*> players = {};  // one per bus, filled by build_buses
    engine::ui::UiMaker ui = ui_maker(e);
    // The fields every bus's Player shares are filled on the first and copied to the others.
    Player& player() { return *players.front(); }
};

Quat facing(Vec3 forward);
Vec3 right_of(Vec3 forward);
// A figure that walks (the city's figures, figure_look.h): the animator boolean "Move" and a path
// follower, waiting until enabled.
GameObject& walker(Build& b, std::string name, GameObject& parent, Vec3 at, Quat rotation,
                   bool hide_at_end);

void build_world(Build& b);
// The river's boat, flow and pool (offroad_props.cpp).
void build_world_props(Build& b);
void build_levels(Build& b);
void build_buses(Build& b);
void build_views(Build& b);
void build_audio(Build& b);
void build_ui(Build& b);
// Once the buses and levels are built: the dark levels' road lamps (offroad_lamps.cpp).
void build_lamps(Build& b);
// The player fields every bus shares (markers, walkers, panels), once the parts are built.
void share_player_fields(Build& b);

}  // namespace game::offroad
