// The city's look: every renderer of the built scene draws a mesh and textures that exist, wound
// the way their normals face (so back-face culling keeps what a camera sees); box props draw
// where they collide; the street plan puts every building on a block clear of the roads, every
// route on a road (or the rough track) and the markings between the crossings; the four buses
// look different, each dressed with wheels, door and its own livery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/render/mat4.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_content.h"
#include "game/career/scene/city_look.h"
#include "game/career/scene/city_scene.h"
#include "game/common/bus_look.h"
#include "game/common/content_dir.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"

namespace {

using engine::GameObject;
using engine::MeshData;
using engine::Vec3;

// Builds the whole city for one level and bus and hands the running engine to the caller, who owns
// it. The selection is set after the statics are reset, which could wipe it, and before the load,
// so that it is in place while the scene is built and started. The scene tests then walk the
// objects and compare what they find with the mesh and texture libraries. The street tests need no
// engine and work on a plan computed from the map file, and the bus test dresses its buses in an
// empty engine.
std::unique_ptr<engine::Engine> city(int level_no, int bus) {
    engine::reset_statics();
    engine::Log::instance().clear();
    game::PlaySelection::LevelNO = level_no;
    game::PlaySelection::_index = bus;
    auto e = std::make_unique<engine::Engine>();
    game::register_city_scene(e->scenes());
    EXPECT_TRUE(e->load_scene(game::scenes::Gameplay));
    e->run_frames(3);
    return e;
}

// Every triangle's winding agrees with its vertices' normals, which are unit length, and every
// index is in range.
void expect_wound_as_facing(const MeshData& m, const std::string& name) {
    for (const auto& list : m.submeshes) {
        // The indices are read in threes. A failed ASSERT leaves this helper only, so the caller
        // goes on with its next mesh.
        ASSERT_EQ(list.size() % 3, 0u) << name;
        for (std::size_t i = 0; i < list.size(); i += 3) {
            // Checking the largest of the three indices covers all of them, and must come before
            // the vertices are read.
            ASSERT_LT(std::max({list[i], list[i + 1], list[i + 2]}), m.vertices.size()) << name;
            const engine::MeshVertex &a = m.vertices[list[i]], &b = m.vertices[list[i + 1]],
                                     &c = m.vertices[list[i + 2]];
            // The cross product of two edges stands upright on the face, on the side that the
            // corner order sets. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), which agrees with
            // a normal along +z; swapping the last two gives (0,0,-1) and fails.
            Vec3 wound = cross(b.position - a.position, c.position - a.position);
            // The length is twice the triangle's area; this close to zero its direction is mostly
            // rounding.
            if (wound.length() < 1e-7f) continue;  // a sliver; nothing to see
            ASSERT_GT(dot(wound, a.normal), 0) << name << " triangle " << i / 3;
            ASSERT_NEAR(a.normal.length(), 1, 1e-3f) << name << " triangle " << i / 3;
        }
    }
}

struct Bounds {
    // Starts inside out, so the first vertex replaces both corners. A mesh without vertices keeps
    // lo above hi.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

// The box is in the mesh's own space: no object's position, turn or scale enters into it.
Bounds bounds(const MeshData& m) {
    Bounds b;
    for (const engine::MeshVertex& v : m.vertices) {
        b.lo = {std::min(b.lo.x, v.position.x), std::min(b.lo.y, v.position.y),
                std::min(b.lo.z, v.position.z)};
        b.hi = {std::max(b.hi.x, v.position.x), std::max(b.hi.y, v.position.y),
                std::max(b.hi.z, v.position.z)};
    }
    return b;
}

class CityLook : public ::testing::TestWithParam<int> {
protected:
    ~CityLook() override { engine::reset_statics(); }
};

// The first level with the first bus, the rain level with the last, a level of each other bus.
INSTANTIATE_TEST_SUITE_P(Levels, CityLook, ::testing::Values(0, 1, 5, 8));

TEST_P(CityLook, EveryRendererDrawsAMeshAndTexturesThatExistWoundAsTheyFace) {
    int level = GetParam();
    auto e = city(level, level % 4);
    const auto& meshes = e->system<engine::MeshLibrary>();
    const auto& textures = e->system<engine::TextureLibrary>();
    std::set<std::string> checked;
    int renderers = 0;
    e->for_each_object([&](GameObject& o) {
        for (const engine::MeshRenderer* r : o.get_components<engine::MeshRenderer>()) {
            ++renderers;
            const MeshData* mesh = meshes.find(r->mesh);
            ASSERT_NE(mesh, nullptr) << o.path() << " draws the missing mesh " << r->mesh;
            ASSERT_GT(mesh->triangle_count(), 0u) << r->mesh;
            EXPECT_FALSE(r->materials.empty()) << o.path();
            for (const auto& m : r->materials) {
                ASSERT_TRUE(m) << o.path();
                if (!m->main_texture.empty()) {
                    EXPECT_NE(textures.find(m->main_texture), nullptr)
                        << m->name << " names the missing texture " << m->main_texture;
                }
            }
            if (checked.insert(r->mesh).second) expect_wound_as_facing(*mesh, r->mesh);
            for (const engine::MeshRenderer::Level& level : r->distance_levels) {
                if (level.mesh.empty()) continue;
                const MeshData* far = meshes.find(level.mesh);
                ASSERT_NE(far, nullptr) << o.path() << " draws the missing mesh " << level.mesh;
                ASSERT_GT(far->triangle_count(), 0u) << level.mesh;
                if (checked.insert(level.mesh).second) expect_wound_as_facing(*far, level.mesh);
            }
        }
    });
    EXPECT_GT(renderers, 100);
    // The sky and the wet materials are set on the controller, not on a renderer.
    const game::Mode1Gameplay& g = *game::Mode1Gameplay::instance.get();
    for (const auto& m : {g.SkyBox_Material[0], g.SkyBox_Material[1], g.Road_RainMat[0],
                          g.Road_RainMat[1], g.PlanFloor_RainMat})
        EXPECT_NE(textures.find(m->main_texture), nullptr) << m->name;
}

TEST(CityProps, BoxPropsDrawWhereTheyCollide) {
    auto e = city(3, 0);
    const auto& meshes = e->system<engine::MeshLibrary>();
    int props = 0;
    e->for_each_object([&](GameObject& o) {
        const auto* collider = o.get_component<engine::BoxCollider>();
        const auto* renderer = o.get_component<engine::MeshRenderer>();
        // Only colliders of exactly 1 x 1 x 1 are compared. Mesh and collider sit on the same
        // object, so its transform applies to both and their local boxes can be compared directly.
        if (!collider || !renderer || collider->size() != Vec3{1, 1, 1}) return;
        ++props;
        Bounds drawn = bounds(*meshes.find(renderer->mesh));
        Vec3 lo = collider->center() - Vec3{0.5f, 0.5f, 0.5f};
        Vec3 hi = collider->center() + Vec3{0.5f, 0.5f, 0.5f};
        // The box is one unit wide, so 0.01 is one per cent of the prop's size at whatever scale
        // the object has.
        EXPECT_LT(distance(drawn.lo, lo), 0.01f) << o.path() << " draws " << renderer->mesh;
        EXPECT_LT(distance(drawn.hi, hi), 0.01f) << o.path() << " draws " << renderer->mesh;
    });
    EXPECT_GT(props, 5);  // booths, barrier posts, cones
}

// The stop's sign reads "P" to a driver on either side of it, not a mirrored "q": the texture
// has the letter's stem on its left and only the stem below the bowl, and each board face maps
// the texture's left to its viewer's left and its top to the top.
TEST(CityProps, TheParkHereSignReadsPFromBothSides) {
    auto e = city(0, 0);
    const engine::TextureData* board = e->system<engine::TextureLibrary>().find("park_here");
    const MeshData* sign = e->system<engine::MeshLibrary>().find("park_here_sign");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(sign, nullptr);

    auto dark_columns = [&](float v) {
        std::set<int> dark;
        int y = int(v * float(board->height));
        for (int x = board->width / 8; x < board->width * 7 / 8; ++x)
            if (board->get(x, y).r < 0.5f) dark.insert(x);
        return dark;
    };
    std::set<int> under_bowl = dark_columns(0.7f), through_bowl = dark_columns(0.38f);
    ASSERT_FALSE(under_bowl.empty());
    EXPECT_LT(*under_bowl.rbegin(), board->width / 2) << "the stem stands on the left";
    ASSERT_FALSE(through_bowl.empty());
    EXPECT_GT(*through_bowl.rbegin(), board->width / 2) << "the bowl reaches right";

    int faces = 0;
    for (float side : {-1.0f, 1.0f}) {
        // A viewer in front of the face, looking at it (the engine's +z forward, +x right).
        engine::Quat facing = side < 0 ? engine::Quat{} : engine::Quat::euler(0, 180, 0);
        engine::Mat4 view = engine::view_matrix({0, 3.2f, 6 * side}, facing);
        std::vector<engine::MeshVertex> face;
        for (const engine::MeshVertex& v : sign->vertices)
            if (v.normal.z * side > 0.9f && (v.u == 0 || v.u == 1)) face.push_back(v);  // the board
        ASSERT_EQ(face.size(), 4u) << "side " << side;
        ++faces;
        for (const engine::MeshVertex& a : face)
            for (const engine::MeshVertex& b : face) {
                Vec3 pa = transform_point(view, a.position), pb = transform_point(view, b.position);
                if (pa.x < pb.x - 0.1f) {
                    EXPECT_LT(a.u, b.u) << "side " << side << " mirrored";
                }
                if (pa.y < pb.y - 0.1f) {
                    EXPECT_GT(a.v, b.v) << "side " << side << " upside down";
                }
            }
    }
    EXPECT_EQ(faces, 2);
}

// ------------------------------------------------------------------ the street plan

class StreetPlan : public ::testing::Test {
protected:
    StreetPlan()
        : map(game::city::load_city_map(game::content_dir() / "career" / "city.json")),
          plan(game::look::plan_streets(map)) {}

    // A point is on the road if a stretch, a crossing or an apron contains it. Height plays no
    // part, and the rough track is not counted, so the route test checks that separately.
    bool on_road(float x, float z) const {
        for (const auto& s : plan.stretches)
            if (s.area.contains(x, z)) return true;
        for (const auto& c : plan.crossings)
            if (c.contains(x, z)) return true;
        for (const auto& a : plan.aprons)
            if (a.contains(x, z)) return true;
        return false;
    }

    // Must stay declared before plan: members are built in this order, and plan is computed from
    // map.
    game::city::CityMap map;
    game::look::StreetPlan plan;
};

TEST_F(StreetPlan, BuildingsStandOnBlocksClearOfEveryRoad) {
    ASSERT_TRUE(map.buildings);
    ASSERT_FALSE(plan.buildings.empty());
    std::set<int> heights, walls;
    for (const auto& b : plan.buildings) {
        // The footprint on the ground, from the centre and the full size: a centre at x = 10 with
        // a width of 6 covers 7 to 13.
        game::look::Area foot{b.centre.x - b.size.x / 2, b.centre.z - b.size.z / 2,
                              b.centre.x + b.size.x / 2, b.centre.z + b.size.z / 2};
        for (const auto& s : plan.stretches) ASSERT_FALSE(foot.overlaps(s.area));
        for (const auto& c : plan.crossings) ASSERT_FALSE(foot.overlaps(c));
        // Both shapes are rectangles along the axes, so two opposite corners are enough. One and
        // the same block must hold both, so a building that bridges two blocks fails.
        bool on_block = std::any_of(plan.blocks.begin(), plan.blocks.end(), [&](const auto& k) {
            return k.contains(foot.x0, foot.z0) && k.contains(foot.x1, foot.z1);
        });
        EXPECT_TRUE(on_block) << b.centre.x << ", " << b.centre.z;
        EXPECT_GE(b.size.y, map.buildings->min_height);
        EXPECT_LE(b.size.y, map.buildings->max_height);
        // Heights are sorted into steps of 4, so 13 and 15 both count as 3 and small differences
        // do not pass for variety.
        heights.insert(int(b.size.y / 4));
        // Packs the colour into one number, two digits for each part: 0.5, 0.25, 0.75 becomes
        // 502575. Shades closer than a hundredth mostly fall together.
        walls.insert(int(b.wall.r * 100) * 10000 + int(b.wall.g * 100) * 100 + int(b.wall.b * 100));
    }
    // per_block counts along one side, so 2 means 4 buildings on a block. No plot may be left out.
    EXPECT_EQ(plan.buildings.size(), plan.blocks.size() * std::size_t(map.buildings->per_block *
                                                                      map.buildings->per_block));
    EXPECT_GE(heights.size(), 6u);
    EXPECT_GE(walls.size(), 5u);
}

TEST_F(StreetPlan, EveryRouteRunsOnARoadOrTheRoughTrack) {
    ASSERT_TRUE(map.rough_track);
    const auto& track = *map.rough_track;
    ASSERT_EQ(map.levels.size(), 10u);
    for (const auto& level : map.levels)
        for (std::size_t i = 1; i < level.route.size(); ++i) {
            Vec3 a = level.route[i - 1], b = level.route[i];
            // Samples the leg at points a little over 2 apart: a length of 9 gives 4 steps of 2.25
            // and five points. A leg shorter than 2 gives no steps, so only its start is tested,
            // and the max() below keeps the division from being by zero.
            int steps = int(distance(a, b) / 2);
            for (int k = 0; k <= steps; ++k) {
                Vec3 p = lerp(a, b, float(k) / float(std::max(1, steps)));
                // The track is a rectangle seen from above, its edges included.
                bool on_track = p.x >= track.min.x && p.x <= track.max.x && p.z >= track.min.z &&
                                p.z <= track.max.z;
                ASSERT_TRUE(on_road(p.x, p.z) || on_track)
                    << "level " << level.level_no << " leaves the road at " << p.x << ", " << p.z;
            }
        }
}

TEST_F(StreetPlan, MarkingsLieOnTheStretchesAboveTheAsphalt) {
    MeshData roads = game::look::road_mesh(plan);
    // The first submesh holds the asphalt and the second the markings; the checks below rely on
    // that order.
    ASSERT_EQ(roads.submeshes.size(), 2u);
    ASSERT_FALSE(roads.submeshes[1].empty());
    // Goes by the indices, so it tests just the vertices that the markings draw, shared ones more
    // than once.
    for (std::uint32_t i : roads.submeshes[1]) {
        const Vec3 p = roads.vertices[i].position;
        EXPECT_FLOAT_EQ(p.y, game::look::kMarkingTop);
        bool inside = std::any_of(plan.stretches.begin(), plan.stretches.end(),
                                  [&](const auto& s) { return s.area.contains(p.x, p.z); });
        ASSERT_TRUE(inside) << "a marking at " << p.x << ", " << p.z << " is off the stretches";
    }
    for (std::uint32_t i : roads.submeshes[0])
        EXPECT_FLOAT_EQ(roads.vertices[i].position.y, game::look::kRoadTop);
}

// What a renderer draws from afar stands where its near mesh stands, inside its outline (a
// crown with fewer sides reaches a little further between the near one's corners), with fewer
// faces: a far tile that is another tile's, or a far car off its wheels, shows here.
TEST_P(CityLook, FromAfarEachRendererKeepsItsOutlineWithFewerFaces) {
    auto e = city(GetParam(), 0);
    const auto& meshes = e->system<engine::MeshLibrary>();
    const float slack = 0.5f;
    std::set<std::string> far_meshes;
    e->for_each_object([&](GameObject& o) {
        for (const engine::MeshRenderer* r : o.get_components<engine::MeshRenderer>())
            for (const engine::MeshRenderer::Level& level : r->distance_levels) {
                const MeshData* near = meshes.find(r->mesh);
                const MeshData* far = meshes.find(level.mesh);
                if (!near || !far) continue;
                far_meshes.insert(level.mesh);
                EXPECT_LT(far->triangle_count(), near->triangle_count()) << level.mesh;
                const Bounds n = bounds(*near), f = bounds(*far);
                for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
                    EXPECT_GE(f.lo.*axis, n.lo.*axis - slack) << level.mesh << " of " << r->mesh;
                    EXPECT_LE(f.hi.*axis, n.hi.*axis + slack) << level.mesh << " of " << r->mesh;
                }
                // Upright and on the ground like the near mesh: a car on its wheels, a tile's
                // trees on the pavement.
                EXPECT_NEAR(f.lo.y, n.lo.y, 0.05f) << level.mesh << " of " << r->mesh;
            }
    });
    for (const char* kind : {"car_", "city_buildings_", "city_scenery_"})
        EXPECT_TRUE(std::any_of(far_meshes.begin(), far_meshes.end(),
                                [&](const std::string& m) { return m.starts_with(kind); }))
            << "nothing of " << kind << " draws simpler from afar";
}

// A building's side that looks across a street has shop fronts on its ground storey - the window
// rows start a storey up, and a door stands on the ground in front of the wall - while a side
// that looks at its neighbour across the gap has windows from the ground.
TEST_F(StreetPlan, StreetSidesOfBuildingsHaveShopsOnTheirGroundStorey) {
    const MeshData mesh = game::look::building_mesh(plan);
    ASSERT_EQ(mesh.submeshes.size(), 2u);
    int streets = 0, gaps = 0;
    for (const auto& b : plan.buildings) {
        const Vec3 half{b.size.x / 2, 0, b.size.z / 2};
        for (Vec3 out : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
            // The side's plane: its distance out from the centre, and its span along the wall.
            const float reach = std::abs(dot(half, out));
            const Vec3 along{std::abs(out.z), 0, std::abs(out.x)};
            const float span = std::abs(dot(half, along));
            auto offset = [&](Vec3 p) { return dot(p - b.centre, out) - reach; };
            auto within = [&](Vec3 p) {
                return std::abs(dot(p - b.centre, along)) <= span + 0.01f;
            };
            const Vec3 across_street = b.centre + out * (reach + 18);
            const Vec3 across_gap = b.centre + out * (reach + 6);
            bool street = on_road(across_street.x, across_street.z);
            bool gap =
                std::any_of(plan.buildings.begin(), plan.buildings.end(), [&](const auto& o) {
                    return std::abs(across_gap.x - o.centre.x) < o.size.x / 2 &&
                           std::abs(across_gap.z - o.centre.z) < o.size.z / 2;
                });
            if (!street && !gap) continue;
            float lowest_window = 1e9f;
            const auto& walls = mesh.submeshes[0];
            for (std::size_t t = 0; t + 2 < walls.size(); t += 3) {
                const engine::MeshVertex& v = mesh.vertices[walls[t]];
                Vec3 a = v.position, c = mesh.vertices[walls[t + 1]].position,
                     d = mesh.vertices[walls[t + 2]].position;
                Vec3 mid = (a + c + d) / 3;
                if (dot(v.normal, out) > 0.9f && std::abs(offset(mid)) < 0.01f && within(mid) &&
                    mid.y < b.size.y)
                    lowest_window = std::min({lowest_window, a.y, c.y, d.y});
            }
            // A door: upright on the ground just in front of this side, about 2.3 m tall.
            bool door = false;
            const auto& props = mesh.submeshes[1];
            for (std::size_t t = 0; t + 2 < props.size() && !door; t += 3) {
                const engine::MeshVertex& v = mesh.vertices[props[t]];
                Vec3 a = v.position, c = mesh.vertices[props[t + 1]].position,
                     d = mesh.vertices[props[t + 2]].position;
                Vec3 mid = (a + c + d) / 3;
                float lo = std::min({a.y, c.y, d.y}), hi = std::max({a.y, c.y, d.y});
                door = dot(v.normal, out) > 0.9f && offset(mid) > 0.01f && offset(mid) < 0.1f &&
                       within(mid) && lo < 0.2f && hi > 2.0f && hi < 2.6f;
            }
            if (street) {
                ++streets;
                EXPECT_GT(lowest_window, 2.9f) << b.centre.x << ", " << b.centre.z;
                EXPECT_TRUE(door) << b.centre.x << ", " << b.centre.z;
            } else {
                ++gaps;
                EXPECT_EQ(lowest_window, 0.0f) << b.centre.x << ", " << b.centre.z;
                EXPECT_FALSE(door) << b.centre.x << ", " << b.centre.z;
            }
        }
    }
    EXPECT_GT(streets, 0);
    EXPECT_GT(gaps, 0);
}

// Parked cars stand on the road at a kerb, facing the way the traffic on that side goes, clear
// of the crossings, and never where the bus drives or stops on any level's route, nor across the
// road from where it pulls out at the start, nor in the first 25 m of either street at a
// crossing where the route turns, at either kerb: a 12 m bus swings its front wide there.
TEST_F(StreetPlan, ParkedCarsKeepOutOfTheBussWay) {
    ASSERT_EQ(map.levels.size(), 10u);
    for (const auto& level : map.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level_no));
        const std::vector<game::look::ParkedCar> cars = game::look::parked_cars(plan, level.route);
        EXPECT_GT(cars.size(), 10u);
        for (const auto& car : cars) {
            const Vec3 p = car.position;
            auto stretch = std::find_if(plan.stretches.begin(), plan.stretches.end(),
                                        [&](const auto& s) { return s.area.contains(p.x, p.z); });
            ASSERT_NE(stretch, plan.stretches.end()) << p.x << ", " << p.z;
            for (const auto& c : plan.crossings)
                EXPECT_FALSE(
                    game::look::Area({c.x0 - 6, c.z0 - 6, c.x1 + 6, c.z1 + 6}).contains(p.x, p.z))
                    << p.x << ", " << p.z;
            // At the kerb on the right of the way it faces.
            const auto& a = stretch->area;
            const Vec3 middle{(a.x0 + a.x1) / 2, 0, (a.z0 + a.z1) / 2};
            const Vec3 right = cross(Vec3{0, 1, 0}, car.forward.normalized());
            const float half = stretch->along_x ? (a.z1 - a.z0) / 2 : (a.x1 - a.x0) / 2;
            EXPECT_NEAR(dot(p - middle, right), half - 1.2f, 0.01f) << p.x << ", " << p.z;
            EXPECT_GT(distance(p, level.route.front()), 60.0f) << p.x << ", " << p.z;
            for (std::size_t i = 1; i + 1 < level.route.size(); ++i) {
                const Vec3 corner = level.route[i];
                if (cross(corner - level.route[i - 1], level.route[i + 1] - corner).length() <
                    1e-3f)
                    continue;
                for (const Vec3 leg : {level.route[i - 1] - corner, level.route[i + 1] - corner}) {
                    const Vec3 way = leg.normalized();
                    const float along = dot(p - corner, way);
                    const float aside = (p - corner - way * along).length();
                    EXPECT_FALSE(along > 0 && along < half + 25 && aside < half)
                        << "a car at " << p.x << ", " << p.z << " where the bus turns at "
                        << corner.x << ", " << corner.z;
                }
            }
            // Clear of the bus in its lane and at its kerb, everywhere along the route.
            for (std::size_t i = 1; i < level.route.size(); ++i) {
                const Vec3 from = level.route[i - 1], step = level.route[i] - from;
                const Vec3 bus_right = cross(Vec3{0, 1, 0}, step.normalized());
                for (float t = 0; t <= 1; t += 1 / std::max(1.0f, step.length())) {
                    const Vec3 on = from + step * t;
                    for (float lane : {4.0f, half - 2.5f})
                        ASSERT_GT(distance(p, on + bus_right * lane), 3.0f)
                            << "a car at " << p.x << ", " << p.z << " in the bus's way";
                }
            }
        }
    }
}

// Each stop's bay is paint on the road where the bus stands: every corner of it on the asphalt
// (none on the pavement), just above the road's markings.
TEST_F(StreetPlan, EachStopsBayIsPaintedOnTheRoad) {
    for (int level : {0, 2, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto e = city(level, 0);
        const MeshData* bay = e->system<engine::MeshLibrary>().find("bus_bay");
        ASSERT_NE(bay, nullptr);
        int bays = 0;
        e->for_each_object([&](GameObject& o) {
            if (o.name() != "Bus_Bay") return;
            ++bays;
            for (const engine::MeshVertex& v : bay->vertices) {
                Vec3 p = o.transform().position() + o.transform().rotation() * v.position;
                ASSERT_TRUE(on_road(p.x, p.z)) << p.x << ", " << p.z;
                EXPECT_NEAR(p.y, game::look::kBayPaintTop, 0.01f);
            }
        });
        EXPECT_GT(bays, 0);
    }
}

// ------------------------------------------------------------------ the buses

TEST(BusLook, TheFourBusesLookDifferentAndEachIsFullyDressed) {
    // A bare engine without a scene is enough, since dress_bus() puts the meshes and textures it
    // needs into the libraries.
    engine::Engine e;
    std::set<std::string> names;
    std::vector<std::vector<std::uint8_t>> liveries;
    std::vector<std::size_t> triangles;
    for (int i = 0; i < game::look::kBusLooks; ++i) {
        GameObject& bus = e.create_object("Bus");
        game::look::BusLookParts parts = game::look::dress_bus(e, bus, i);
        ASSERT_TRUE(parts.body && parts.door && parts.door_leaf && parts.paint);
        for (GameObject* wheel : parts.wheels) {
            ASSERT_NE(wheel, nullptr);
            // The wheels must hang directly from the bus and not from its body.
            EXPECT_EQ(wheel->transform().parent(), &bus.transform());
        }
        EXPECT_EQ(bus.transform().find("Bus_Door/Panel"), &parts.door_leaf->transform());
        names.insert(game::look::bus_look_name(i));
        const auto* livery = e.system<engine::TextureLibrary>().find(parts.paint->main_texture);
        ASSERT_NE(livery, nullptr);
        // Copies the pixels, so the later comparison does not depend on the library's entry
        // staying as it is.
        liveries.push_back(livery->rgba);
        const auto* body = e.system<engine::MeshLibrary>().find(
            parts.body->get_component<engine::MeshRenderer>()->mesh);
        ASSERT_NE(body, nullptr);
        triangles.push_back(body->triangle_count());
    }
    // A set drops duplicates, so four entries prove that no two buses share a name. The triangle
    // counts below use the same trick.
    EXPECT_EQ(names.size(), 4u);
    // Compares each pair once: four buses make six comparisons.
    for (std::size_t i = 0; i < liveries.size(); ++i)
        for (std::size_t j = i + 1; j < liveries.size(); ++j)
            EXPECT_NE(liveries[i], liveries[j]) << "buses " << i << " and " << j;
    // Their window rows differ too: no two bodies have the same number of faces.
    EXPECT_EQ(std::set<std::size_t>(triangles.begin(), triangles.end()).size(), 4u);
}

}  // namespace
