// The look of the city, generated from content: the procedural textures the city's materials
// name, the shared prop meshes its renderers name (figures, lamps, cars, shelters, markers, the
// rain sheet), and the street plan the static scenery is merged from - road surfaces with their
// markings, pavement slabs with kerbs, buildings with window rows, trees and street lamps - one
// mesh per material, so the city draws in a few calls whatever its size. The buses' own look is
// bus_look.h.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"
#include "game/career/scene/city_content.h"
#include "game/common/figure_look.h"
#include "game/common/scene_parts.h"

namespace game::look {

using engine::Color;
using engine::MeshData;
using engine::Vec3;
using engine::shapes::MeshBuilder;

// ---------------------------------------------------------------- small geometry helpers

// A fixed value in [0, 1): the same inputs give the same city.
float hash01(std::uint32_t seed, int i, int j = 0, int k = 0);

// ---------------------------------------------------------------- textures

// Adds every texture the city's materials name (asphalt, markings, paving, facades, the skies,
// the rain, ...) that the library lacks: they depend on nothing, so a reload keeps the uploaded
// ones.
void add_city_textures(engine::TextureLibrary& textures);
// The names add_city_textures adds.
const std::vector<std::string>& city_texture_names();

// ---------------------------------------------------------------- shared props

inline constexpr int kCarLooks = 4;  // "car_<n>", and "car_<n>_far" with flat wheels
// From this far away a car draws its simpler mesh: its wheels are a few pixels across.
inline constexpr float kCarFarFrom = 40;

// Adds (when missing) the prop meshes every city renderer shares: the figures (figure_look.h),
// "lamp", "car_<n>", "car_<n>_far", "bus_shelter", "bus_bay", "park_here_sign", "parking_glow",
// "rain_sheet", "toll_booth", "box_base" (a unit box standing on its base), "barrier_bar".
void add_prop_meshes(engine::MeshLibrary& meshes);
std::string car_mesh(int look);
std::string car_far_mesh(int look);

// ---------------------------------------------------------------- the street plan

// A rectangle on the ground, from lo to hi in x and z.
struct Area {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// One stretch of road between two crossings, running along x (`along_x`) or z.
struct Stretch {
    Area area;
    bool along_x = false;
};

struct Building {
    Vec3 centre;  // on the ground
    Vec3 size;    // the solid box
    Color wall;
    int tier = 0;  // 0: a plain box; else a narrower storey block on the roof
};

// Everything static the city's map lays out: road stretches and crossings, aprons joining the
// ring to a rough track just beyond it, the blocks between the streets and the verges outside
// the ring (pavement slabs), the buildings on the blocks, and trees on the grass beyond.
struct StreetPlan {
    std::vector<Stretch> stretches;
    std::vector<Area> crossings;
    std::vector<Area> aprons;
    std::vector<Area> blocks;
    std::vector<Area> verges;
    std::vector<Building> buildings;
    std::vector<Vec3> park_trees;
    // Where the levels' buses pull in to pick up: no tree stands near, so the boarding view sees
    // the door and the queue.
    std::vector<Vec3> stops;
};

StreetPlan plan_streets(const city::CityMap& map);

// A street lamp: its post's foot on the pavement and the arm that reaches over the road.
struct LampPost {
    Vec3 foot;
    Vec3 toward_road;  // the arm's direction, level
    // The middle of the underside of the lamp's head, where its light comes from.
    Vec3 head() const;
};
// Every street lamp along the stretches (the scenery mesh draws them).
std::vector<LampPost> lamp_posts(const StreetPlan& plan);

// A tree of the scenery: its foot and the number (0 to 1) that picks its kind and size.
struct TreeSpot {
    Vec3 foot;
    float pick = 0;
};
// Every tree: along the paved sides of the stretches (clear of the stops), then on the grass
// beyond the ring.
std::vector<TreeSpot> tree_spots(const StreetPlan& plan);

// What of a tree (trunk, crown) and of a street lamp (post, head) stands solid, so the bus meets
// them and the chase camera's ray sees them.
std::array<parts::Block, 2> tree_solids(const TreeSpot& tree);
std::array<parts::Block, 2> lamp_solids(const LampPost& lamp);

// A car parked at the kerb: where it stands on the road, the way it faces (with the traffic on
// its side of the street) and its look ("car_<n>").
struct ParkedCar {
    Vec3 position;
    Vec3 forward;
    int look = 0;
};
// Cars parked here and there along the kerbs near `route` (a level's route along street
// centres): where it drives one way, at the kerb across from the one the bus stops at; in the
// first stretch of the side streets it passes. None where it drives both ways, nor near its
// start, where the bus pulls out from the kerb, nor near a crossing where it turns, where the
// bus swings wide.
std::vector<ParkedCar> parked_cars(const StreetPlan& plan, const std::vector<Vec3>& route);

// How much of the street level a merged mesh shows: all of it, or what a camera hundreds of metres
// away still sees (fewer faces, no awnings or street lamps).
enum class Detail { near, far };

// The merged static meshes. Roads: sub-mesh 0 asphalt, 1 markings. Pavements: slabs and kerbs.
// Buildings: sub-mesh 0 facades (window rows), 1 roofs and shop fronts. Scenery: trees and street
// lamps.
MeshData road_mesh(const StreetPlan& plan);
MeshData pavement_mesh(const StreetPlan& plan);
MeshData building_mesh(const StreetPlan& plan, Detail detail = Detail::near);
MeshData scenery_mesh(const StreetPlan& plan, Detail detail = Detail::near);
// A merged mesh cut into square tiles of `tile` metres by where each triangle lies, so the
// renderer can leave out the tiles no camera sees. Only tiles with triangles are returned, by
// their cell (x and z in tiles from the origin); each keeps every sub-mesh slot.
using TileCell = std::pair<int, int>;
std::map<TileCell, MeshData> split_into_tiles(const MeshData& mesh, float tile);
// The ground beyond the streets, `size` metres square: grass.
MeshData ground_mesh(float size);
// The rough track's drawn surface over its area: coarse facets about as high as its bumps.
MeshData rough_track_mesh(const city::RoughTrackLayout& track);
// The height of the rough track's bumps at a point of its area, relative to its corner.
float rough_track_height(const city::RoughTrackLayout& track, float x, float z);

// Heights of the layers, so they never fight for the same pixels.
inline constexpr float kRoadTop = 0.03f, kMarkingTop = 0.05f, kBayPaintTop = 0.06f,
                       kPavementTop = 0.1f;

}  // namespace game::look
