// The off-road level scene: for every level, every field of the controller and of every bus's
// Player filled with arrays of the sizes the mode indexes and no entry twice, the level roots
// holding exactly their content's volumes, the level start without warnings; the bus resting on
// the terrain and driving along the dirt road and over a bridge; the world drawn from a handful
// of merged meshes; the content's volumes where the levels need them; and faulty content
// reported in one line without losing a field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/light_glow.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/career/scene/city_content.h"
#include "game/common/content_dir.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "game/offroad/scene/offroad_build.h"
#include "game/offroad/scene/offroad_content.h"
#include "game/offroad/scene/offroad_scene.h"
#include "game/world/LightAnimation.h"
#include "game/world/LightLOD.h"
#include "game/world/SpeedFillUI.h"
#include "kit/autopilot/route.h"
#include "kit/path/path_follower.h"
#include "kit/path/walk_cycle.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

using engine::FieldKind;
using engine::FieldRef;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using game::Gameplay;
using game::Player;

std::filesystem::path shipped_map() {
    return game::content_dir() / "offroad" / "offroad.json";
}

class OffRoadScene : public ::testing::Test {
protected:
    OffRoadScene() {
        engine::reset_statics();
        // Tests count the lines in the log, which is shared by the whole process, so lines left by
        // an earlier test would be counted as this one's.
        engine::Log::instance().clear();
    }
    // A destructor's body runs before the members are destroyed, so the statics are reset while
    // the engine still exists.
    ~OffRoadScene() override { engine::reset_statics(); }

    // A direct child of the world by name (a material elsewhere may share it).
    GameObject& world_object(const std::string& name) {
        GameObject* world = engine->find("World");
        EXPECT_NE(world, nullptr);
        for (engine::Transform* child : world->transform().children())
            if (child->game_object().name() == name) return child->game_object();
        ADD_FAILURE() << "the world has no " << name;
        return *world;
    }

    // The selection is written before the scene loads, so the level and bus are already chosen
    // when its objects are built and started. The returned reference belongs to the current
    // engine: a second call replaces that engine and leaves earlier references dangling.
    Gameplay& load(int level_no, int bus = 0, std::string_view scene = game::scenes::OffRoad) {
        game::PlaySelection::LevelNO = level_no;
        game::PlaySelection::_index = bus;
        engine = std::make_unique<engine::Engine>();
        game::register_offroad_scene(engine->scenes());
        // ASSERT_TRUE returns without a value, so it can't be used in a function that returns a
        // reference. A failure is recorded here, and a missing controller ends the test by the
        // exception below.
        EXPECT_TRUE(engine->load_scene(scene));
        engine->run_frames(3);
        auto* g = engine->find_object_of_type<Gameplay>();
        if (!g) throw std::runtime_error("the scene made no level controller");
        return *g;
    }
    // Counts 60 frames as one second and rounds to the nearest frame: 2.5 gives 150.5, cut to 150.
    void seconds(double s) { engine->run_frames(int(s * 60 + 0.5)); }
    // Levels are compared by their enum order, so asking for warnings also returns whatever ranks
    // above them.
    std::vector<std::string> lines_at_least(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const engine::LogLine& l : engine::Log::instance().lines())
            if (int(l.level) >= int(level)) out.push_back(l.text);
        return out;
    }

    // The member has the same name as the namespace. A name before :: is looked up only among
    // namespaces and types, so engine::Log still means the namespace inside the class, while
    // engine-> means this pointer.
    std::unique_ptr<engine::Engine> engine;
};

// ------------------------------------------------------------------ the field walk

struct FieldWalk {
    // Paths of references that are null, such as "cam[2]" for an array entry or a bare name for a
    // single field.
    std::vector<std::string> unassigned;
    std::map<std::string, std::size_t> sizes;
    // Paths of the second and later entries that refer to an object already held by the same
    // array.
    std::vector<std::string> repeated;
};

// Records into out and recurses into array elements, so an array of arrays is followed to its
// references. An empty array adds a size of 0 and nothing else, which is why the sizes are checked
// as well as the references.
void walk(const FieldRef& f, const std::string& path, FieldWalk& out) {
    switch (f.kind()) {
        case FieldKind::object:
        case FieldKind::component:
            if (!f.object()) out.unassigned.push_back(path);
            break;
        case FieldKind::array: {
            out.sizes[path] = f.size();
            // The set is made anew for each array: one object may stand in two different arrays,
            // but not twice in one.
            std::set<GameObject*> seen;
            for (std::size_t i = 0; i < f.size(); ++i) {
                FieldRef e = f.element(i);
                bool reference = e.kind() == FieldKind::object || e.kind() == FieldKind::component;
                // Entries are compared by game object, so two components on the same object count
                // as a repeat. Nulls are left out here and reported by the recursive call: A,
                // null, A gives [1] as unassigned and [2] as repeated.
                if (reference && e.object() && !seen.insert(e.object()).second)
                    out.repeated.push_back(path + "[" + std::to_string(i) + "]");
                walk(e, path + "[" + std::to_string(i) + "]", out);
            }
            break;
        }
        default:
            break;
    }
}

// Goes through the fields registered for the component's class, so it sees a newly registered
// field without a change here. A class with no registration gives an empty walk, which has no
// unassigned or repeated entry; the size check is what notices it.
FieldWalk walk_fields(engine::Component& c) {
    const engine::ClassInfo* info = engine::Registry::instance().of(c);
    FieldWalk out;
    if (!info) return out;
    void* self = info->self(c);
    for (const engine::FieldInfo& f : info->fields)
        walk(FieldRef(f.address(self), f.type), f.name, out);
    return out;
}

// The sizes each array must have; the sequences index every entry.
const std::map<std::string, std::size_t> kGameplaySizes = {
    {"bus", 4},
    {"Headlights", 4},
    {"viper", 4},
    {"Ind_Light", 4},
    {"Path", 4},
    {"Path1", 4},
    {"Path2", 4},
    {"Bus", 4},
    {"levels", 10},
    {"start_pos", 10},
    {"skybox", 7},
    {"Instruct_pannel", 11},
    {"camL2", 2},
    {"sceneL2", 2},
    {"pak_texture", 4},
    {"India_texture", 4},
    {"Brazil_texture", 4},
    {"Colombia_texture", 4},
    {"Indonasia_texture", 4},
    {"Mexico_texture", 4},
    {"Philpine_texture", 4},
    {"Turkey_texture", 4},
    {"USA_texture", 4},
    {"Default_texture", 4},
};
const std::map<std::string, std::size_t> kPlayerSizes = {
    {"cam", 4},
    {"playercam", 4},
    {"driver_door", 4},
    {"bus_character", 4},
    {"buscharacter2", 4},
    {"parking_anim", 10},
    {"complete_anim", 10},
    {"next_parking", 1},
    {"nextpath", 5},
    {"previouspath", 5},
    {"character", 42},
    {"character1", 4},
    {"character2", 4},
    {"character3", 4},
    {"character4", 4},
    {"bus_character2", 2},
    {"bus_character3", 2},
    {"bus_character4", 2},
    {"bus_character5", 2},
};

// Only the listed names are compared; other arrays in the walk are ignored. The assertion comes
// first because at() throws on a missing name, and it leaves this helper only, so the calling test
// goes on.
void expect_sizes(const FieldWalk& w, const std::map<std::string, std::size_t>& sizes) {
    for (const auto& [field, size] : sizes) {
        ASSERT_TRUE(w.sizes.count(field)) << field;
        EXPECT_EQ(w.sizes.at(field), size) << field;
    }
}

// The parameter is the level number, counted from 0 like the index into Gameplay's levels.
class OffRoadLevel : public OffRoadScene, public ::testing::WithParamInterface<int> {};

TEST_P(OffRoadLevel, FillsEveryFieldOfTheControllerAndEveryBusWithNoEntryTwice) {
    const int n = GetParam();
    // The remainder spreads the four buses over the ten levels: level 6 is played with bus 2, and
    // each bus is selected at least twice.
    Gameplay& g = load(n, n % 4);
    FieldWalk w = walk_fields(g);
    EXPECT_TRUE(w.unassigned.empty()) << testing::PrintToString(w.unassigned);
    EXPECT_TRUE(w.repeated.empty()) << testing::PrintToString(w.repeated);
    expect_sizes(w, kGameplaySizes);
    std::set<std::string> textures;
    for (const auto& [field, size] : kGameplaySizes)
        if (field.ends_with("_texture"))
            for (std::size_t k = 0; k < size; ++k)
                textures.insert(w.sizes.count(field) ? field + std::to_string(k) : "");
    // All four buses are walked, not just the selected one, since each has its own Player whose
    // references must be filled.
    for (const auto& bus : g.bus) {
        auto* p = bus->get_component<Player>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Game.get(), &g);
        EXPECT_EQ(p->Rcc_Cam.get(), g.rcccam.get());
        FieldWalk pw = walk_fields(*p);
        // Checkpoint is the one field the behaviour fills itself.
        EXPECT_EQ(pw.unassigned, std::vector<std::string>{"Checkpoint"});
        EXPECT_TRUE(pw.repeated.empty()) << testing::PrintToString(pw.repeated);
        expect_sizes(pw, kPlayerSizes);
    }
}

TEST_P(OffRoadLevel, StartsWithoutWarningsAndShowsOnlyItsLevelAndBus) {
    const int n = GetParam();
    Gameplay& g = load(n, n % 4);
    seconds(1);
    // The log was last cleared before the scene was built, so this covers the build and the first
    // frames as well as the second just run.
    EXPECT_EQ(lines_at_least(engine::LogLevel::warning), std::vector<std::string>{});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g.levels[i]->active_self(), i == n) << "level " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.bus[i]->active_self(), i == n % 4) << "bus " << i;
    EXPECT_EQ(g.bus[n % 4]->tag(), "Player");
    EXPECT_TRUE(g.bus[n % 4]->get_component<kit::VehicleController>()->engine_running());
}

// The volumes of each level root are exactly its content's, each a box trigger with its tag;
// checkpoints carry their gate and two bursts.
TEST_P(OffRoadLevel, HoldsExactlyTheVolumesOfItsContent) {
    const int n = GetParam();
    Gameplay& g = load(n);
    // The content is parsed again, apart from the scene, so that what was built is compared with
    // the file's own list.
    game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    const game::offroad::LevelLayout* layout = map.level(n);
    ASSERT_NE(layout, nullptr);
    std::map<std::string, int> want, found;
    for (const auto& v : layout->volumes) ++want[v.tag];
    for (engine::Transform* child : g.levels[n]->transform().children()) {
        GameObject& o = child->game_object();
        auto* box = o.get_component<engine::BoxCollider>();
        // Direct children without a box collider are not volumes and are passed over.
        if (!box) continue;
        EXPECT_TRUE(box->is_trigger()) << o.name();
        ++found[o.tag()];
        if (o.tag() == "Checkpoint") {
            // The count is asserted first because the next lines index children 1 and 2, the
            // bursts, which must start hidden.
            ASSERT_EQ(child->children().size(), 3u);
            EXPECT_FALSE(child->child(1).game_object().active_self());
            EXPECT_FALSE(child->child(2).game_object().active_self());
        }
    }
    // Comparing the two maps works both ways: a missing volume, an extra one and a wrong tag each
    // make the counts differ.
    EXPECT_EQ(found, want);
}

// Range leaves out its end, so this runs levels 0 to 9.
INSTANTIATE_TEST_SUITE_P(OffRoadScene, OffRoadLevel, ::testing::Range(0, 10));

// ------------------------------------------------------------------ the content

// What each level needs of its content: its stops and drop-off, three checkpoints at least
// 2 s apart at the fastest bus's first top speed, and the extras the levels are built around.
TEST(OffRoadContent, TheShippedMapHasNoFaultAndEachLevelItsVolumes) {
    // This test has no fixture to empty the log, and the next check wants it empty after the load
    // alone.
    engine::Log::instance().clear();
    game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    EXPECT_TRUE(engine::Log::instance().lines().empty());
    ASSERT_TRUE(map.terrain && map.trees && map.rocks);
    EXPECT_EQ(map.rivers.size(), 1u);
    // Indexed by level number. A tag written twice asks for at least two such volumes, as with
    // Bridgecam in the fourth row; volumes beyond the list are allowed.
    const std::vector<std::vector<std::string>> kNeeds = {
        {"animcubeL1", "complete"},
        {"animcubeL2", "animcube2L2", "complete1", "Bridgecam"},
        {"animcubeL3", "complete2", "tollplaza"},
        {"animcubeL4", "complete3", "tollplaza", "Bridgecam", "Bridgecam"},
        {"animcubeL5", "complete4"},
        {"animcubeL6", "animcube2L6", "complete5", "Bridgecam"},
        {"complete6"},
        {"animcubeL8", "animcube2L8", "complete7", "tollplaza"},
        {"complete9", "Bridgecam"},
        {"animcube1L10", "complete10"},
    };
    // 180 km/h is 50 m/s, so the 2 s between checkpoints means at least 100 m along the route.
    constexpr float kFastest = 180 / 3.6f;  // m/s, bus 3's first preset
    for (int n = 0; n < 10; ++n) {
        const game::offroad::LevelLayout* l = map.level(n);
        ASSERT_NE(l, nullptr) << n;
        std::multiset<std::string> tags;
        std::vector<float> checkpoints;
        for (const auto& v : l->volumes) {
            tags.insert(v.tag);
            if (v.tag == "Checkpoint") checkpoints.push_back(v.distance);
        }
        for (const std::string& tag : kNeeds[std::size_t(n)])
            EXPECT_GE(tags.count(tag), std::size_t(std::count(kNeeds[std::size_t(n)].begin(),
                                                              kNeeds[std::size_t(n)].end(), tag)))
                << "level " << n << " " << tag;
        EXPECT_EQ(checkpoints.size(), 3u) << n;
        // The distances are kept in the order of the file, so a checkpoint listed before a nearer
        // one gives a negative gap and fails too.
        for (std::size_t i = 1; i < checkpoints.size(); ++i)
            EXPECT_GE(checkpoints[i] - checkpoints[i - 1], 2 * kFastest) << n;
    }
}

// The second bridge volume of LevelNO 3 lies inside the first, at its start.
TEST(OffRoadContent, TheNestedBridgeVolumesOverlap) {
    game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    std::vector<game::offroad::VolumeLayout> bridges;
    for (const auto& v : map.level(3)->volumes)
        if (v.tag == "Bridgecam") bridges.push_back(v);
    // Both entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(bridges.size(), 2u);
    const auto& inner = bridges[0];
    const auto& outer = bridges[1];
    // A volume's distance is its middle, and it reaches half its length each way: at 300 with
    // length 20 it would span 290 to 310. The inner span must lie within the outer at both ends.
    EXPECT_GE(inner.distance - inner.length / 2, outer.distance - outer.length / 2);
    EXPECT_LE(inner.distance + inner.length / 2, outer.distance + outer.length / 2);
}

// One edit of the shipped text: the first edit_from becomes edit_to, and line must appear
// somewhere in the single error that results.
struct Fault {
    const char* name;
    const char* edit_from;
    const char* edit_to;
    const char* line;
};

// A fault costs the part it is in; the rest of the world is built.
TEST_F(OffRoadScene, FaultyContentIsOneLineAndTheSceneIsStillWhole) {
    std::optional<std::string> text = engine::json::read_file(shipped_map());
    ASSERT_TRUE(text);
    const std::vector<Fault> kFaults = {
        {"not JSON", "{", "[[", "not JSON"},
        {"a volume out of order", "[\"animcubeL1\", 260]", "[\"animcubeL1\", 100]",
         "levels[0].volumes[1]: before the volume it follows"},
        {"a bad hill", "\"radius\": 120, \"height\": 30}", "\"radius\": \"big\", \"height\": 30}",
         "hills[0].radius: expected a number"},
        {"an unknown key", "\"comment\"", "\"remark\"", ".json: remark: unknown key"},
    };
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        std::string broken = *text;
        broken.replace(broken.find(f.edit_from), std::string_view(f.edit_from).size(), f.edit_to);
        std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("offroad_fault_" + std::to_string(::getpid()) + ".json");
        {
            std::ofstream out(file);
            out << broken;
        }
        engine::reset_statics();
        engine::Log::instance().clear();
        game::PlaySelection::LevelNO = 1;
        engine = std::make_unique<engine::Engine>();
        engine->scenes().add({"Faulty"}, 9,
                             [file](engine::Engine& e) { game::build_offroad_scene(e, file); });
        ASSERT_TRUE(engine->load_scene("Faulty"));
        engine->run_frames(3);
        std::vector<std::string> errors = lines_at_least(engine::LogLevel::error);
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(f.line), std::string::npos) << errors[0];
        Gameplay* g = engine->find_object_of_type<Gameplay>();
        ASSERT_NE(g, nullptr);
        FieldWalk w = walk_fields(*g);
        EXPECT_TRUE(w.unassigned.empty()) << testing::PrintToString(w.unassigned);
        EXPECT_TRUE(g->levels[1]->active_self());
        EXPECT_TRUE(g->bus[0]->active_self());
        std::filesystem::remove(file);
    }
}

// No checkpoint gate stands with a post in the road, also where the route turns at the gate
// (the first and the fourth levels' second gates are placed on a turn).
TEST_F(OffRoadScene, NoGatePostStandsInTheRoad) {
    const game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    const float half_road = map.terrain->road_width / 2;
    Gameplay& g = load(0);
    auto gate = engine->system<engine::MeshLibrary>().find("offroad_gate");
    ASSERT_NE(gate, nullptr);
    int gates = 0;
    for (int n = 0; n < game::offroad::kLevels; ++n) {
        const std::vector<Vec3>& route = map.level(n)->route;
        for (engine::Transform* child : g.levels[std::size_t(n)]->transform().children()) {
            GameObject& volume = child->game_object();
            if (volume.tag() != "Checkpoint") continue;
            engine::Transform* post_holder = volume.transform().find("Gate");
            ASSERT_NE(post_holder, nullptr) << volume.path();
            ++gates;
            // The posts are the gate's vertices below its bar.
            for (const engine::MeshVertex& v : gate->vertices) {
                if (v.position.y > 4) continue;
                Vec3 at = post_holder->transform_point(v.position);
                at.y = 0;
                EXPECT_GE(game::offroad::polyline_distance(at, route), half_road - 0.01f)
                    << volume.path() << " of level " << n << " at " << at.x << ", " << at.z;
            }
        }
    }
    EXPECT_GT(gates, 20);
}

// The wiper's blade rests low across the windscreen, well over to the side of upright, so the
// driver looks past it from the seat (standing up, it cut the cockpit view in two); the wiping
// swings it from there.
TEST_F(OffRoadScene, TheWiperRestsLowAcrossTheWindscreen) {
    Gameplay& g = load(0);
    ASSERT_FALSE(g.viper.empty());
    for (const auto& wiper : g.viper) {
        ASSERT_NE(wiper.get(), nullptr);
        engine::Transform* blade = wiper->transform().find("Blade");
        ASSERT_NE(blade, nullptr);
        const Vec3 along = blade->local_rotation() * Vec3{0, 1, 0};
        EXPECT_LT(along.y, std::cos(40 * 3.14159265f / 180)) << wiper->path();
        EXPECT_GT(along.y, 0) << wiper->path() << " hangs below its pivot";
    }
}

// Every level starts with arrows on the road from its start to its first stop or drop-off, each
// pointing the way the route goes, no stretch of road without one.
TEST_F(OffRoadScene, ArrowsShowTheWayFromTheStartInEveryLevel) {
    const game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    for (int n = 0; n < game::offroad::kLevels; ++n) {
        SCOPED_TRACE(n);
        Gameplay& g = load(n);
        const game::offroad::LevelLayout& layout = *map.level(n);
        const kit::Route route(layout.route);
        float first_target = route.length();
        for (const auto& v : layout.volumes)
            if (v.tag.starts_with("animcube") || v.tag.starts_with("complete")) {
                first_target = v.distance;
                break;
            }
        std::vector<const engine::Transform*> arrows;
        std::vector<const engine::Transform*> todo{&g.levels[std::size_t(n)]->transform()};
        while (!todo.empty()) {
            const engine::Transform* t = todo.back();
            todo.pop_back();
            if (!t->game_object().active_in_hierarchy()) continue;
            if (t->game_object().name() == "Arrow") arrows.push_back(t);
            for (const engine::Transform* child : t->children()) todo.push_back(child);
        }
        for (float d = game::offroad::kStartDistance + 30; d < first_target - 30; d += 5) {
            const kit::RoutePoint p = route.point(d);
            bool shown = std::any_of(arrows.begin(), arrows.end(), [&](const engine::Transform* a) {
                Vec3 at = a->position();
                return std::hypot(at.x - p.position.x, at.z - p.position.z) < 26 &&
                       dot(a->forward(), p.forward) > 0.95f;
            });
            ASSERT_TRUE(shown) << "no arrow near " << d << " m of " << first_target;
        }
    }
}

// No one sits in the bus before anyone boarded; each passenger who boards at a level's opening
// stop takes a seat as they reach the door, in the order they will get off.
TEST_F(OffRoadScene, SeatedPassengersAppearAsEachBoards) {
    struct Opening {
        int level_no, first_walker, walkers;
        Player::Objects Player::*seated;  // who sits down, by seat
    };
    const Opening openings[] = {{6, 24, 4, &Player::character1},
                                {8, 32, 4, &Player::character1},
                                {9, 36, 2, &Player::bus_character2}};
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.level_no);
        Gameplay& g = load(o.level_no);
        Player& p = *g.bus[0]->get_component<Player>();
        std::vector<GameObject*> everyone;
        for (auto field : {&Player::character1, &Player::character2, &Player::character3,
                           &Player::character4, &Player::bus_character2, &Player::bus_character3,
                           &Player::bus_character4, &Player::bus_character5})
            for (auto& seated : p.*field) everyone.push_back(seated.get());
        for (GameObject* seated : everyone) EXPECT_FALSE(seated->active_self()) << seated->path();
        int most = 0;
        for (int step = 0; step < 60; ++step) {
            seconds(0.5);
            int boarded = 0;
            for (int k = 0; k < o.walkers; ++k)
                boarded += p.character[std::size_t(o.first_walker + k)]->active_self() ? 0 : 1;
            int sitting = 0;
            for (GameObject* seated : everyone) sitting += seated->active_self() ? 1 : 0;
            ASSERT_EQ(sitting, boarded) << "at " << step * 0.5 << " s";
            for (int k = 0; k < boarded; ++k)
                EXPECT_TRUE((p.*o.seated)[std::size_t(k)]->active_self()) << k;
            most = std::max(most, boarded);
        }
        EXPECT_EQ(most, o.walkers);
    }
}

// ------------------------------------------------------------------ driving

// On the level ground of its start, the bus settles on its wheels and stays put.
TEST_F(OffRoadScene, TheBusRestsOnItsStartPose) {
    Gameplay& g = load(4);
    seconds(5);
    auto* body = g.bus[0]->get_component<engine::Rigidbody>();
    Vec3 off = body->position() - g.start_pos[4]->transform().position();
    EXPECT_LT(std::abs(off.y), 0.05f);
    // Sideways drift is measured as one distance, so 0.04 on both axes is about 0.057 and fails.
    EXPECT_LT(std::hypot(off.x, off.z), 0.05f);
}

// A bus off the edge of the world's ground, or fallen through it, is back on the road at its
// level's start, at rest, instead of falling for ever.
TEST_F(OffRoadScene, ABusOffTheGroundIsPutBackOnTheRoad) {
    Gameplay& g = load(4);
    ASSERT_GT(g.ground_half_size, 0);
    auto* body = g.bus[0]->get_component<engine::Rigidbody>();
    const Vec3 start = g.start_pos[4]->transform().position();
    for (Vec3 lost : {Vec3{g.ground_half_size + 40, 5, 0}, Vec3{0, -200, 0}}) {
        body->place(lost, body->rotation());
        body->set_velocity({0, -30, 0});
        seconds(0.5);
        Vec3 off = body->position() - start;
        EXPECT_LT(std::hypot(off.x, off.z), 0.5f) << lost.x << ", " << lost.y;
        EXPECT_LT(std::abs(body->velocity().y), 5.0f);
    }
}

// The toll plaza's roof is solid: driving the bus in under it and out, the chase camera never
// looks at the bus through the roof, nor stands in it (the roof's slab measured here from its own
// object, not through the physics); a camera that did not keep clear would, once the bus is out.
TEST_F(OffRoadScene, TheChaseCameraNeverLooksThroughTheTollRoof) {
    Gameplay& g = load(2);
    GameObject* roof = engine->find("Canopy");
    ASSERT_NE(roof, nullptr);
    auto* rig = g.rcccam->get_component<kit::ChaseCamera>();
    g.rcccam->set_active(true);
    auto* body = g.bus[0]->get_component<engine::Rigidbody>();
    const engine::Transform& slab = roof->transform();  // a unit cube scaled to the roof
    auto drive_to = [&](float along, int frames) {
        body->place(slab.position() + slab.forward() * along + Vec3{0, -4.7f, 0}, slab.rotation());
        body->set_velocity({});
        engine->run_frames(frames);
    };
    // Whether the segment between two points crosses the slab (with a margin for the camera's
    // near plane), in the slab's unit frame.
    auto through_roof = [&](Vec3 a, Vec3 b) {
        Vec3 p = slab.inverse_transform_point(a), q = slab.inverse_transform_point(b);
        float t0 = 0, t1 = 1;
        const Vec3 half = Vec3{0.5f, 0.5f, 0.5f} + Vec3{0.01f, 0.1f, 0.01f};
        for (int k = 0; k < 3; ++k) {
            float from = (&p.x)[k], span = (&q.x)[k] - from, h = (&half.x)[k];
            if (std::abs(span) < 1e-6f) {
                if (std::abs(from) > h) return false;
                continue;
            }
            float ta = (-h - from) / span, tb = (h - from) / span;
            t0 = std::max(t0, std::min(ta, tb));
            t1 = std::min(t1, std::max(ta, tb));
        }
        return t0 <= t1;
    };
    auto looks_through = [&] {
        Vec3 eye = rig->camera_object()->transform().position();
        return through_roof(eye, body->position() + Vec3{0, rig->look_height, 0});
    };
    for (float along :
         {-14.0f, -9.0f, -5.0f, 0.0f, 4.0f, 8.0f, 10.0f, 11.0f, 12.0f, 13.0f, 15.0f, 18.0f}) {
        drive_to(along, 20);
        EXPECT_FALSE(looks_through()) << along << " m along";
        EXPECT_FALSE(rig->target_hidden()) << along << " m along";
    }
    rig->keep_clear = false;
    drive_to(11, 300);
    EXPECT_TRUE(looks_through());
    EXPECT_TRUE(rig->target_hidden()) << "the hidden count sees the roof";
}

// Full throttle straight at the world's edge, square on and into a corner: the rim and its wall
// stop the bus on the ground, with no need of the put-back above.
TEST_F(OffRoadScene, ABusDrivenAtTheEdgeStaysOnTheGround) {
    struct Run {
        const char* name;
        Vec3 from, heading;
    };
    Gameplay& g = load(4);
    const float half = g.ground_half_size;
    ASSERT_GT(half, 0);
    const game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    const game::offroad::Ground ground(map);
    const Run runs[] = {{"east edge", {half - 150, 0, 300}, {1, 0, 0}},
                        {"south edge", {0, 0, -(half - 150)}, {0, 0, -1}},
                        {"north-west corner", {-(half - 110), 0, half - 110}, {-1, 0, 1}}};
    auto* vehicle = g.bus[0]->get_component<kit::VehicleController>();
    auto* body = vehicle->body();
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.throttle = 1;
    vehicle->set_input(input);
    vehicle->set_top_speed(60);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        engine::Log::instance().clear();
        Vec3 from = run.from;
        from.y = ground.height(from.x, from.z) + 1.5f;
        body->place(from, Quat::look_rotation(run.heading.normalized()));
        body->set_velocity({0, 0, 0});
        body->set_angular_velocity({0, 0, 0});
        float furthest = 0, fastest = 0;
        for (int step = 0; step < 50; ++step) {
            seconds(0.5);
            Vec3 p = body->position();
            furthest = std::max({furthest, std::abs(p.x), std::abs(p.z)});
            fastest = std::max(fastest, vehicle->speed_kmh());
            ASSERT_GT(p.y, ground.height(p.x, p.z) - 2) << "fell at " << p.x << ", " << p.z;
        }
        EXPECT_GT(fastest, 35) << "the bus never got going";
        EXPECT_LT(furthest, half);
        EXPECT_GT(furthest, half - 60) << "the bus did not reach the rim";
        EXPECT_EQ(
            engine::Log::instance().find(engine::LogLevel::warning, "the bus left the ground"),
            engine::Log::npos);
    }
}

// Full throttle down the first leg of a level that crosses the river: along the dirt road and
// over the bridge deck without dropping into the river bed.
TEST_F(OffRoadScene, TheBusDrivesAlongTheRoadAndOverTheBridge) {
    Gameplay& g = load(8);
    seconds(19);  // the opening boarding hands the bus back
    auto* vehicle = g.bus[0]->get_component<kit::VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.throttle = 1;
    vehicle->set_input(input);
    vehicle->set_top_speed(60);
    const float start_x = vehicle->body()->position().x;
    float lowest = 0;
    // The route runs west along z = 650 and crosses the river near x = 11.
    for (int step = 0; step < 120 && vehicle->body()->position().x > -40; ++step) {
        seconds(0.5);
        lowest = std::min(lowest, vehicle->body()->position().y);
    }
    EXPECT_LT(vehicle->body()->position().x, -40) << "from " << start_x;
    EXPECT_GT(lowest, -0.3f);
    EXPECT_NEAR(vehicle->body()->position().z, 650, 3);
    EXPECT_GT(vehicle->speed_kmh(), 40);
    // The screen shows the speed, as the city's does.
    auto* gauge = engine->find_object_of_type<game::SpeedFillUI>();
    ASSERT_TRUE(gauge && gauge->carController && gauge->speedText);
    EXPECT_EQ(&*gauge->carController, vehicle);
    EXPECT_EQ(gauge->speedText->text, std::to_string(std::lround(vehicle->speed_kmh())));
    EXPECT_GT(gauge->speedFillImage->fill_amount(), 0.1f);
}

// The rear wheels raise dust while the bus drives, more the faster it goes, and none at rest.
// Its puffs fade in and out.
TEST_F(OffRoadScene, TheBusRaisesDustOnlyWhileDriving) {
    Gameplay& g = load(4);
    GameObject* cloud = g.bus[0]->transform().find("Dust")
                            ? &g.bus[0]->transform().find("Dust")->game_object()
                            : nullptr;
    ASSERT_NE(cloud, nullptr);
    auto shown = [&] {
        int n = 0;
        for (engine::Transform* puff : cloud->transform().children())
            n += puff->game_object().active_self() ? 1 : 0;
        return n;
    };
    auto widest = [&] {
        float w = 0;
        for (engine::Transform* puff : cloud->transform().children())
            w = std::max(w, puff->local_scale().x);
        return w;
    };
    seconds(2);
    EXPECT_EQ(shown(), 0);
    auto* vehicle = g.bus[0]->get_component<kit::VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.throttle = 1;
    vehicle->set_input(input);
    seconds(3.5);
    ASSERT_GT(vehicle->speed_kmh(), 10);
    EXPECT_EQ(shown(), int(cloud->transform().children().size()));
    const float slow = widest();
    seconds(3);
    EXPECT_GT(widest(), slow);
    // Soft: a puff thickens once raised and thins away as it drifts back, so the one furthest
    // behind shows least and none pops in at full strength.
    float furthest = 0, last = 1, thickest = 0;
    for (engine::Transform* puff : cloud->transform().children()) {
        float opacity = puff->game_object().get_component<engine::MeshRenderer>()->opacity;
        thickest = std::max(thickest, opacity);
        if (-puff->local_position().z > furthest) {
            furthest = -puff->local_position().z;
            last = opacity;
        }
    }
    EXPECT_LT(last, 0.25f);
    EXPECT_GT(thickest, 0.6f);
    // Held as a stop holds it.
    input->commands = {};
    vehicle->body()->set_drag(5);
    seconds(6);
    EXPECT_LT(vehicle->speed_kmh(), 1);
    EXPECT_EQ(shown(), 0);
}

// Every sky has clouds above the horizon that differ round it, so the sky's turn moves them
// past; overhead and below the horizon each row is one colour, so nothing there seems to turn.
TEST_F(OffRoadScene, EverySkyHasCloudsTheTurnMovesPast) {
    Gameplay& g = load(0);
    ASSERT_FALSE(g.skybox.empty());
    auto& textures = engine->system<engine::TextureLibrary>();
    auto spread = [](const engine::TextureData& t, float v) {
        int y = std::min(t.height - 1, int(v * float(t.height)));
        float lo = 3, hi = 0;
        for (int x = 0; x < t.width; ++x) {
            engine::Color c = t.get(x, y);
            lo = std::min(lo, c.r + c.g + c.b);
            hi = std::max(hi, c.r + c.g + c.b);
        }
        return hi - lo;
    };
    for (const engine::Ref<engine::Material>& sky : g.skybox) {
        SCOPED_TRACE(sky->name);
        const engine::TextureData* t = textures.find(sky->main_texture);
        ASSERT_NE(t, nullptr);
        float widest = 0;
        for (float v = 0.1f; v < 0.5f; v += 0.05f) widest = std::max(widest, spread(*t, v));
        EXPECT_GT(widest, 0.3f) << "no clouds";
        EXPECT_LT(spread(*t, 0.0f), 0.02f);
        EXPECT_LT(spread(*t, 0.75f), 0.02f);
    }
}

// The stop's passengers are the city's figures: a body and two legs, which hang still while they
// wait and swing while the opening of a level that starts at its stop walks them into the bus.
TEST_F(OffRoadScene, PassengersWalkInOnSwingingLegs) {
    Gameplay& g = load(6);
    const Player& player = *g.bus[0]->get_component<Player>();
    std::vector<const kit::WalkCycle*> cycles;
    for (const engine::Ref<GameObject>& walker : player.character) {
        if (!walker || !walker->active_in_hierarchy()) continue;
        auto* body = walker->get_component<engine::MeshRenderer>();
        auto* cycle = walker->get_component<kit::WalkCycle>();
        ASSERT_TRUE(body && cycle) << walker->path();
        EXPECT_EQ(body->mesh.rfind("figure_", 0), 0u) << body->mesh;
        for (const engine::Ref<GameObject>& leg : {cycle->left_leg, cycle->right_leg}) {
            ASSERT_TRUE(leg) << walker->path();
            EXPECT_EQ(&leg->transform().parent()->game_object(), walker.get());
            EXPECT_EQ(leg->get_component<engine::MeshRenderer>()->mesh, "figure_leg");
        }
        cycles.push_back(cycle);
    }
    ASSERT_FALSE(cycles.empty());
    // The widest swing of each figure before it first set off, and while it walked.
    float widest_after = 0;
    std::vector<float> waiting(cycles.size(), 0), walking(cycles.size(), 0);
    std::vector<bool> set_off(cycles.size(), false);
    for (int frame = 0; frame < 20 * 60; ++frame) {
        engine->run_frames(1);
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            const auto* follower = cycles[i]->game_object().get_component<kit::PathFollower>();
            bool moving = follower->walking() && follower->is_active_and_enabled();
            set_off[i] = set_off[i] || moving;
            float& widest = moving ? walking[i] : set_off[i] ? widest_after : waiting[i];
            widest = std::max(widest, std::abs(cycles[i]->angle()));
        }
    }
    EXPECT_EQ(*std::max_element(waiting.begin(), waiting.end()), 0.0f);
    EXPECT_GT(*std::max_element(walking.begin(), walking.end()), 15.0f);
}

// The ground: level along every route, the river bed below the road beside the bridges.
TEST(OffRoadGround, RoadsAreLevelAndTheRiverCutsItsBed) {
    game::offroad::OffroadMap map = game::offroad::load_offroad_map(shipped_map());
    game::offroad::Ground ground(map);
    for (const auto& l : map.levels) {
        game::offroad::Route route(l.route);
        for (float d = 0; d <= route.length(); d += 5) {
            Vec3 p = route.at(d);
            if (ground.river_distance(p.x, p.z) < 12) continue;
            ASSERT_NEAR(ground.height(p.x, p.z), 0, 1e-4) << "level " << l.level_no << " at " << d;
        }
    }
    const auto& river = map.rivers[0];
    EXPECT_NEAR(ground.height(river.points[1].x, river.points[1].z), -river.depth, 1e-3);
    // Away from roads and water the hills rise to their full height.
    const auto& t = *map.terrain;
    int clear = 0;
    for (const auto& hill : map.hills) {
        float x = hill.at.x, z = hill.at.z;
        if (ground.road_distance(x, z) < t.road_width / 2 + t.flat_margin + t.blend) continue;
        ++clear;
        EXPECT_GE(ground.height(x, z), hill.height) << x << " " << z;
    }
    EXPECT_GE(clear, 3);
}

// The landscape is a few merged meshes, one per material: roads, water, bridges, and rocks with
// the rim's wall in the same stone; the terrain and the trees draw in tiles, each with a mesh
// of fewer faces for a distance, the terrain's tiles together every cell of its grid once.
TEST_F(OffRoadScene, TheWorldIsOneMeshPerMaterial) {
    load(0);
    GameObject* world = engine->find("World");
    ASSERT_NE(world, nullptr);
    auto& meshes = engine->system<engine::MeshLibrary>();
    std::set<std::string> drawn;
    std::set<const engine::Material*> materials;
    int renderers = 0;
    for (engine::Transform* child : world->transform().children())
        if (auto* r = child->game_object().get_component<engine::MeshRenderer>()) {
            ++renderers;
            drawn.insert(r->mesh);
            materials.insert(r->material());
            ASSERT_NE(meshes.find(r->mesh), nullptr) << r->mesh;
            EXPECT_GT(meshes.find(r->mesh)->triangle_count(), 0u) << r->mesh;
        }
    EXPECT_EQ(drawn, (std::set<std::string>{"offroad_roads", "offroad_water", "offroad_bridges",
                                            "offroad_rocks", "offroad_rim_wall"}));
    EXPECT_EQ(renderers, 5);
    EXPECT_EQ(materials.size(), 4u);
    const game::offroad::TerrainLayout layout =
        *game::offroad::load_offroad_map(shipped_map()).terrain;
    const auto grid = std::size_t(std::lround(layout.size / layout.cell));
    std::size_t ground = 0, ground_far = 0;
    std::set<const engine::Material*> soil;
    for (engine::Transform* t : world_object("Terrain").transform().children()) {
        auto* r = t->game_object().get_component<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->distance_levels.size(), 1u);
        EXPECT_FALSE(r->cast_shadows);
        const engine::MeshData* whole = meshes.find(r->mesh);
        const engine::MeshData* simple = meshes.find(r->distance_levels[0].mesh);
        ASSERT_TRUE(whole && simple) << r->mesh;
        ground += whole->triangle_count();
        ground_far += simple->triangle_count();
        soil.insert(r->material());
    }
    EXPECT_EQ(ground, grid * grid * 2);
    EXPECT_LT(ground_far * 10, ground * 4)
        << "from afar the ground draws with under 40% of its faces";
    ASSERT_EQ(soil.size(), 1u);
    EXPECT_EQ(materials.count(*soil.begin()), 0u);
    std::size_t near = 0, far = 0;
    int tiles = 0;
    std::set<const engine::Material*> foliage;
    for (engine::Transform* t : engine->find("Trees")->transform().children()) {
        auto* r = t->game_object().get_component<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->distance_levels.size(), 1u);
        const engine::MeshData* whole = meshes.find(r->mesh);
        const engine::MeshData* simple = meshes.find(r->distance_levels[0].mesh);
        ASSERT_TRUE(whole && simple) << r->mesh;
        EXPECT_LT(simple->triangle_count(), whole->triangle_count()) << r->mesh;
        near += whole->triangle_count();
        far += simple->triangle_count();
        foliage.insert(r->material());
        ++tiles;
    }
    EXPECT_GT(tiles, 4);
    EXPECT_EQ(foliage.size(), 1u);
    EXPECT_LT(far * 10, near * 6) << "from afar the trees draw with under 60% of their faces";
    // Four bridges: every road that crosses the river.
    int decks = 0;
    for (engine::Transform* t : engine->find("Bridges")->transform().children())
        decks += t->game_object().get_component<engine::BoxCollider>() ? 1 : 0;
    EXPECT_EQ(decks, 4);
}

// Where a tile drawn from afar meets one drawn whole, the far tile's edge runs straight between
// every other grid point while the near one's bends through each: a crack opens wherever the
// near edge runs lower. Every such point of every inner edge has the far tile's skirt below
// it, on the edge's line, facing out of the far tile.
TEST_F(OffRoadScene, FarTerrainTilesHangASkirtBelowEveryFinerEdge) {
    load(0);
    auto& meshes = engine->system<engine::MeshLibrary>();
    const game::offroad::TerrainLayout layout =
        *game::offroad::load_offroad_map(shipped_map()).terrain;
    const float half = layout.size / 2;
    int edges_checked = 0;
    for (engine::Transform* t : world_object("Terrain").transform().children()) {
        auto* r = t->game_object().get_component<engine::MeshRenderer>();
        const engine::MeshData& near = *meshes.find(r->mesh);
        const engine::MeshData& far = *meshes.find(r->distance_levels[0].mesh);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const engine::MeshVertex& v : near.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
        }
        // The skirt's faces: upright, each with its lowest point and its span along the edge.
        struct Face {
            Vec3 lo, hi, normal;
        };
        std::vector<Face> skirt;
        const auto& list = far.submeshes[0];
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const engine::MeshVertex& a = far.vertices[list[i]];
            if (std::abs(a.normal.y) > 0.01f) continue;
            Face f{a.position, a.position, a.normal};
            for (std::size_t k = 1; k < 3; ++k) {
                const Vec3 p = far.vertices[list[i + k]].position;
                f.lo = {std::min(f.lo.x, p.x), std::min(f.lo.y, p.y), std::min(f.lo.z, p.z)};
                f.hi = {std::max(f.hi.x, p.x), std::max(f.hi.y, p.y), std::max(f.hi.z, p.z)};
            }
            skirt.push_back(f);
        }
        // The near tile's outline points: each must lie over a skirt face of its edge.
        for (const engine::MeshVertex& v : near.vertices) {
            const Vec3 p = v.position;
            const struct {
                bool on;
                Vec3 out;
            } sides[] = {{std::abs(p.x - lo.x) < 0.01f && lo.x > -half + 1, {-1, 0, 0}},
                         {std::abs(p.x - hi.x) < 0.01f && hi.x < half - 1, {1, 0, 0}},
                         {std::abs(p.z - lo.z) < 0.01f && lo.z > -half + 1, {0, 0, -1}},
                         {std::abs(p.z - hi.z) < 0.01f && hi.z < half - 1, {0, 0, 1}}};
            for (const auto& side : sides) {
                if (!side.on) continue;
                ++edges_checked;
                const bool covered = std::any_of(skirt.begin(), skirt.end(), [&](const Face& f) {
                    return dot(f.normal, side.out) > 0.99f && f.lo.x <= p.x + 0.01f &&
                           f.hi.x >= p.x - 0.01f && f.lo.z <= p.z + 0.01f &&
                           f.hi.z >= p.z - 0.01f && f.lo.y < p.y;
                });
                ASSERT_TRUE(covered)
                    << r->mesh << ": no skirt under " << p.x << ", " << p.y << ", " << p.z;
            }
        }
    }
    EXPECT_GT(edges_checked, 1000);
}

// The dark levels' road lamps shine near the selected bus and are dark from 50 m away; the yard
// floodlight at their start goes out once the opening is over, its glass with it. The daylight
// levels have no lamps.
TEST_F(OffRoadScene, TheDarkLevelsLampsFollowTheBusAndTheYardLightGoesOut) {
    struct Case {
        int level_no, bus;
        bool lamps;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {6, 3, true}, {4, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level_no);
        Gameplay& g = load(c.level_no, c.bus);
        std::vector<game::LightLOD*> lamps;
        game::LightAnimation* yard = nullptr;
        engine->for_each_object([&](GameObject& o) {
            // Inactive objects are skipped, so lamps under the roots of unselected levels don't
            // count for this one.
            if (!o.active_in_hierarchy()) return;
            if (auto* lod = o.get_component<game::LightLOD>()) lamps.push_back(lod);
            if (auto* fade = o.get_component<game::LightAnimation>()) yard = fade;
        });
        EXPECT_EQ(!lamps.empty(), c.lamps);
        EXPECT_EQ(yard != nullptr, c.lamps);
        if (!c.lamps) continue;
        const GameObject& bus = *g.bus.at(std::size_t(c.bus));
        ASSERT_TRUE(bus.active_in_hierarchy());
        bool some_lit = false, some_dark = false;
        for (game::LightLOD* lamp : lamps) {
            float gap = engine::distance(lamp->transform().position(), bus.transform().position());
            float intensity = lamp->game_object().get_component<engine::Light>()->intensity;
            // Gaps from 45 up to 50 m are left unchecked, so the test doesn't depend on how the
            // light fades out near its limit.
            if (gap >= 50) {
                EXPECT_EQ(intensity, 0) << gap;
                some_dark = true;
            } else if (gap < 45) {
                EXPECT_GT(intensity, 0) << gap;
                some_lit = true;
            }
        }
        // Both flags are needed: if every lamp stood on one side of the limit, the loop would have
        // tested only half of the rule.
        EXPECT_TRUE(some_lit);
        EXPECT_TRUE(some_dark);

        auto& light = *yard->game_object().get_component<engine::Light>();
        // The light is on a child of the floodlight, and the glow that owns the glass is on its
        // parent.
        auto& glow = *yard->transform().parent()->game_object().get_component<engine::LightGlow>();
        EXPECT_TRUE(light.is_active_and_enabled());
        EXPECT_NEAR(light.intensity, 4, 1e-4f);
        EXPECT_GT(glow.glass->emission, 0.99f);
        seconds(18);
        EXPECT_FALSE(light.is_active_and_enabled());
        // The glass must return to the glow's own unlit value, which need not be zero.
        EXPECT_NEAR(glow.glass->emission, glow.unlit, 1e-5f);
    }
}

TEST_F(OffRoadScene, AnswersToBothNamesAtTheirBuildPositions) {
    load(0);
    EXPECT_EQ(engine->active_scene().build_index(), game::scenes::kOffRoad);
    // Loading again under the second name replaces the engine, so the checks below see only the
    // new scene.
    load(0, 0, game::scenes::Gameplay2);
    EXPECT_EQ(engine->active_scene().name(), game::scenes::Gameplay2);
    EXPECT_EQ(engine->active_scene().build_index(), game::scenes::kGameplay2);
}

}  // namespace
