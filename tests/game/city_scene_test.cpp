// The city level scene: for every level, every field of the controller filled with arrays of the
// sizes the career indexes and no entry twice, the level roots holding exactly their content's
// triggers, walkers waiting beside their stops, and the level start without warnings; the bus at
// rest on its start pose; walkers caught by the bus's volumes; barriers, timelines, the driving
// screen's buttons and pedal; and faulty content reported in one line without losing a field.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/input/commands.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mat4.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_camera.h"
#include "engine/ui/player_actions.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/switch_panel.h"
#include "engine/ui/ui_system.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/career/career_levels.h"
#include "game/career/scene/city_content.h"
#include "game/career/scene/city_look.h"
#include "game/career/scene/city_scene.h"
#include "game/common/bus_look.h"
#include "game/common/cockpit.h"
#include "game/common/content_dir.h"
#include "game/core/driving_keys.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "kit/path/path_follower.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace {

using engine::FieldKind;
using engine::FieldRef;
using engine::GameObject;
using game::Mode1Gameplay;

// Loads the complete city scene as play does and inspects what was built. A case calls load() for
// a level and bus, lets time pass with seconds(), then reads the controller's fields, the objects
// or the log. The log is emptied before a case starts, so its lines cover the build and the level
// start as well. The field walk goes through the controller's registered fields, so a newly
// registered field is checked without touching the tests. Most faulty content cases skip the scene
// and parse altered map text directly.
class CityScene : public ::testing::Test {
protected:
    CityScene() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~CityScene() override { engine::reset_statics(); }

    // Loads the city scene for `level_no` and runs it until every behaviour has started.
    Mode1Gameplay& load(int level_no, int bus = 0) {
        // The selection has to be in place before the scene is built, as it decides which level
        // and bus start.
        game::PlaySelection::LevelNO = level_no;
        game::PlaySelection::_index = bus;
        // A second load() in one case destroys the earlier engine here, and with it every object
        // the earlier controller reference led to.
        engine = std::make_unique<engine::Engine>();
        game::register_city_scene(engine->scenes());
        EXPECT_TRUE(engine->load_scene(game::scenes::Gameplay));
        engine->run_frames(3);
        Mode1Gameplay* g = Mode1Gameplay::instance.get().get();
        // An ASSERT cannot be used in a function that returns a value. The exception fails the
        // case and keeps a null pointer from being dereferenced.
        if (!g) throw std::runtime_error("the scene made no level controller");
        return *g;
    }

    // Rounds to the nearest frame at 60 a second: 2 s are 120 frames and 0.1 s are 6. Without the
    // added half, a product just below a whole number would lose a frame.
    void seconds(double s) { engine->run_frames(int(s * 60 + 0.5)); }

    // Levels are compared by rank, so asking for warnings brings the errors too. The lines keep
    // the order in which they were logged.
    std::vector<std::string> lines_at_least(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const engine::LogLine& l : engine::Log::instance().lines())
            if (int(l.level) >= int(level)) out.push_back(l.text);
        return out;
    }

    // Has the same name as the namespace. Before :: the compiler considers only namespaces and
    // types, so engine::Engine still works inside the class.
    std::unique_ptr<engine::Engine> engine;
};

// ------------------------------------------------------------------ the field walk

struct FieldWalk {
    // Paths of references that point at nothing, written as in dropChars[0].Drop_Characters[3].
    std::vector<std::string> unassigned;
    std::map<std::string, std::size_t> sizes;  // every array, by its path
    std::vector<std::string> repeated;         // arrays holding one object twice
};

// Goes down through arrays and records until it reaches object and component references, and
// builds the path on the way. Plain values such as numbers fall to the default and are not judged,
// since zero may be right for them.
void walk(const FieldRef& f, const std::string& path, FieldWalk& out) {
    switch (f.kind()) {
        case FieldKind::object:
        case FieldKind::component:
            if (!f.object()) out.unassigned.push_back(path);
            break;
        case FieldKind::array: {
            // An empty array is recorded too, with size 0, which keeps it apart from a name that
            // no field has.
            out.sizes[path] = f.size();
            // One set for each array: an object may appear in two arrays, but not twice in the
            // same one.
            std::set<GameObject*> seen;
            for (std::size_t i = 0; i < f.size(); ++i) {
                FieldRef e = f.element(i);
                bool reference = e.kind() == FieldKind::object || e.kind() == FieldKind::component;
                // Empty references are left out here, as the walk below already reports them as
                // unassigned. Components are compared by the object they sit on, so two components
                // of one object count as a repeat.
                if (reference && e.object() && !seen.insert(e.object()).second)
                    out.repeated.push_back(path + "[" + std::to_string(i) + "]");
                walk(e, path + "[" + std::to_string(i) + "]", out);
            }
            break;
        }
        case FieldKind::record:
            for (const engine::FieldInfo& m : f.type().record()->fields)
                walk(f.member(m.name), path + "." + m.name, out);
            break;
        default:
            break;
    }
}

// A class that is not registered gives an empty walk, without sizes, so a check for an array's
// size would fail on it.
FieldWalk walk_fields(engine::Component& c) {
    const engine::ClassInfo* info = engine::Registry::instance().of(c);
    FieldWalk out;
    if (!info) return out;
    // Field addresses are taken from this pointer to the component's own class, not from the
    // Component reference.
    void* self = info->self(c);
    for (const engine::FieldInfo& f : info->fields)
        walk(FieldRef(f.address(self), f.type), f.name, out);
    return out;
}

// The least size of each array the career indexes.
const std::map<std::string, std::size_t> kMinimumSizes = {
    {"Levels", 10},
    {"PLayer_Level_Position", 10},
    {"Man_Characters", 34},
    {"Girl_Characters", 24},
    {"Pick_Posoition", 8},
    {"Complete_Position", 10},
    {"Parking_Effect", 18},
    {"Park_Here", 11},
    {"Playerget_Position", 2},
    {"SkyBox_Material", 2},
    {"Lvl1Panel", 1},
    {"Road_PlanMat", 1},
    {"Road_RainMat", 1},
    {"Race_Sprite", 2},
    {"Brake_Sprite", 2},
    {"Filled_Character_Bus1", 6},
    {"Filled_Character_Bus2", 6},
    {"Filled_Character_Bus3", 6},
    {"Filled_Character_Bus4", 6},
    {"dropChars[0].Drop_Characters", 37},
    {"dropChars[1].Drop_Characters", 37},
    {"dropChars[2].Drop_Characters", 37},
    {"dropChars[3].Drop_Characters", 37},
};
// One entry for each bus, found by the bus index. These must hold exactly four, where the table
// above sets only a lower limit.
const std::vector<std::string> kPerBus = {
    "Bus_Player",      "player",        "Player_Cam",     "Bus_Door",
    "Cam1L1",          "Bus_Driver",    "Pick_Waypoint",  "Pickwaypoint2",
    "Pick_WaypointL3", "Drop_Waypoint", "Drop_Waypoint1", "Filled_Characters",
    "dropChars",       "Coins",         "viper",          "Fan",
    "Headlights",      "Indicator",     "LeftIndicator",  "RightIndicator"};

class CityLevel : public CityScene, public ::testing::WithParamInterface<int> {};

TEST_P(CityLevel, FillsEveryFieldWithArraysOfTheirSizesAndNoEntryTwice) {
    Mode1Gameplay& g = load(GetParam());
    FieldWalk w = walk_fields(g);
    EXPECT_TRUE(w.unassigned.empty()) << "unassigned: " << testing::PrintToString(w.unassigned);
    EXPECT_TRUE(w.repeated.empty()) << "repeated: " << testing::PrintToString(w.repeated);
    for (const auto& [field, least] : kMinimumSizes) {
        // Asserted first because operator[] would add an unknown name with size 0, and a misspelt
        // field would then read as a short array.
        ASSERT_TRUE(w.sizes.count(field)) << field;
        EXPECT_GE(w.sizes[field], least) << field;
    }
    for (const std::string& field : kPerBus) EXPECT_EQ(w.sizes[field], 4u) << field;
    for (const auto& player : g.player) {
        ASSERT_TRUE(player);
        // Each bus must point back at this controller, since it reports its contacts there.
        EXPECT_EQ(player->gameplay.get(), &g);
        EXPECT_FLOAT_EQ(player->transitionDuration, 2);
        EXPECT_TRUE(walk_fields(*player).unassigned.empty());
    }
}

TEST_P(CityLevel, StartsWithoutErrorsOrWarningsAndShowsOnlyItsLevelAndBus) {
    const int n = GetParam();
    // The remainder spreads the ten levels over the four buses: level 6 runs with bus 2, level 9
    // with bus 1.
    Mode1Gameplay& g = load(n, n % 4);
    seconds(1);
    // The controller's own warning for the levels that open without a sequence.
    std::vector<std::string> expected;
    if (n == 2 || n == 8 || n == 9) expected.push_back("LevelNO not matched: " + std::to_string(n));
    // Compares the whole list, so a further warning fails the case just as a missing one does.
    EXPECT_EQ(lines_at_least(engine::LogLevel::warning), expected);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Levels[i]->active_self(), i == n) << "level " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Bus_Player[i]->active_self(), i == n % 4);
    EXPECT_EQ(g.Bus_Player[n % 4]->tag(), "Player");
}

// At each of the level's stops the boarding camera's view of the door (from its side view, ahead
// of the bus and out over the pavement) is clear: no tree, lamp or building stands between.
TEST_P(CityLevel, TheBoardingViewSeesTheDoorAtEveryStop) {
    const int n = GetParam();
    Mode1Gameplay& g = load(n);
    auto& world = engine->system<engine::PhysicsWorld>();
    for (const auto& stop : g.Pick_Posoition) {
        if (!stop || !stop->transform().is_child_of(g.Levels[n]->transform())) continue;
        const engine::Transform& at = stop->transform();
        engine::Vec3 eye = at.transform_point({7.5f, 2.4f, 10});
        engine::Vec3 door = at.transform_point(game::look::kBusDoor + engine::Vec3{0.5f, 1.3f, 0});
        engine::RaycastHit hit;
        bool blocked = world.raycast(eye, door, &hit);
        std::string what = blocked ? hit.collider->game_object().path() : "";
        EXPECT_TRUE(!blocked || (what.find("Scenery") == std::string::npos &&
                                 what.find("Building") == std::string::npos))
            << "level " << n + 1 << ", stop " << stop->name() << ": " << what;
    }
}

// The triggers of each level root are exactly its content's: triggers are volumes, "Warn"
// entries solid obstacles.
TEST_P(CityLevel, HoldsExactlyTheTriggersOfItsContent) {
    const int n = GetParam();
    Mode1Gameplay& g = load(n);
    game::city::CityMap map =
        game::city::load_city_map(game::content_dir() / "career" / "city.json");
    const game::city::LevelLayout* layout = map.level(n);
    ASSERT_NE(layout, nullptr);
    std::map<std::string, int> want, found_volumes, found_solids;
    for (const auto& t : layout->triggers) ++want[t.tag];
    for (engine::Transform* child : g.Levels[n]->transform().children()) {
        GameObject& o = child->game_object();
        for (engine::Collider* c : o.get_components<engine::Collider>())
            ++(c->is_trigger() ? found_volumes : found_solids)[o.tag()];
    }
    for (const auto& [tag, count] : want) {
        if (tag == "Warn") {
            EXPECT_EQ(found_solids[tag], count);
            EXPECT_EQ(found_volumes[tag], 0);
        } else {
            EXPECT_EQ(found_volumes[tag], count) << tag;
        }
    }
    int volumes = 0;
    for (const auto& [tag, count] : found_volumes) volumes += count;
    int wanted_volumes = int(layout->triggers.size()) - want["Warn"];
    EXPECT_EQ(volumes, wanted_volumes);
}

// Boarding walkers wait on the pavement to the right of a stop of their level (or of its start,
// where the level boards there), beside the door: a few metres out, within a bus length.
TEST_P(CityLevel, WalkersWaitOnThePavementBesideTheirStop) {
    const int n = GetParam();
    Mode1Gameplay& g = load(n);
    std::vector<GameObject*> stops;
    // The pick-up poses of all levels share one array; the parent tells which of them belong to
    // this level.
    for (const auto& pose : g.Pick_Posoition)
        if (pose->transform().parent() == &g.Levels[n]->transform()) stops.push_back(pose.get());
    // Start poses are ordered by label, not by level number. Level 1 is labelled 3, so its start
    // is entry 2.
    stops.push_back(g.PLayer_Level_Position[Mode1Gameplay::label(n) - 1].get());
    int walkers = 0;
    for (engine::Transform* child : g.Levels[n]->transform().children()) {
        if (child->game_object().tag() != "character") continue;
        ++walkers;
        bool beside_one = false;
        for (GameObject* stop : stops) {
            const engine::Transform& t = stop->transform();
            // The conjugate of a unit quaternion undoes its rotation, which turns the offset into
            // the stop's own axes: x to the side, z along the bus. A walker at (6, 0, -4) passes,
            // as 6 lies between 5.5 and 8 and 4 is below 9; one at (-6, 0, -4) stands on the wrong
            // side.
            engine::Vec3 local = t.rotation().conjugate() * (child->position() - t.position());
            beside_one = beside_one || (local.x > 5.5f && local.x < 8 && std::abs(local.z) < 9);
        }
        EXPECT_TRUE(beside_one) << child->game_object().name() << " is beside no stop";
    }
    // Without a least number, a level with no walkers at all would pass the loop.
    EXPECT_GE(walkers, 4);
}

// The end of the range is excluded, so this runs levels 0 to 9.
INSTANTIATE_TEST_SUITE_P(CityScene, CityLevel, ::testing::Range(0, 10));

// ------------------------------------------------------------------ scene and views

// The digits light the segments of a seven-segment figure: each digit's own set, by letter
// (a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle).
TEST(Cockpit, EachDigitLightsItsSevenSegmentFigure) {
    const char* kFigures[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    for (int d = 0; d < 10; ++d) {
        int want = 0;
        for (const char* c = kFigures[d]; *c; ++c) want |= 1 << (*c - 'a');
        EXPECT_EQ(game::Cockpit::segments_of(d), want) << d;
    }
    EXPECT_EQ(game::Cockpit::segments_of(10), 0);
    EXPECT_EQ(game::Cockpit::wheel_turn(22.5f, 45), 90.0f);
    EXPECT_EQ(game::Cockpit::wheel_turn(-60, 45), -180.0f) << "no further than full lock";
}

// In the cockpit view the rig shows the cockpit (in the chase view it is hidden); its digits
// show the bus's speed without leading zeros, and its wheel turns the way the bus steers.
TEST_F(CityScene, TheCockpitShowsTheSpeedAndItsWheelTurnsWithTheSteer) {
    Mode1Gameplay& g = load(2);
    auto* rig = engine->find_object_of_type<kit::ChaseCamera>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->cockpit.get(), nullptr);
    EXPECT_FALSE(rig->cockpit->active_self());
    rig->set_view(kit::ChaseCamera::View::cockpit);
    engine->run_frames(2);
    ASSERT_TRUE(rig->cockpit->active_self());
    auto* cockpit = rig->cockpit->get_component<game::Cockpit>();
    ASSERT_NE(cockpit, nullptr);

    auto* vehicle =
        g.Bus_Player[Mode1Gameplay::bus_index()]->get_component<kit::VehicleController>();
    vehicle->body()->set_drag(0);
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.steer = 0.3f;  // a third of the lock: the wheel a quarter turn or so
    vehicle->set_input(input);
    const engine::Transform& bus = vehicle->transform();
    vehicle->body()->set_velocity(bus.forward() * 12);  // 43 km/h
    engine->run_frames(30);
    int speed = int(std::lround(vehicle->speed_kmh()));
    ASSERT_GE(speed, 10);
    ASSERT_LT(speed, 100);
    EXPECT_EQ(cockpit->shown_speed(), speed);
    auto lit = [&](std::size_t d) {
        int on = 0;
        for (std::size_t k = 0; k < 7; ++k) on |= cockpit->digits[d][k]->active_self() << k;
        return on;
    };
    EXPECT_EQ(lit(0), 0) << "no leading zero";
    EXPECT_EQ(lit(1), game::Cockpit::segments_of(speed / 10));
    EXPECT_EQ(lit(2), game::Cockpit::segments_of(speed % 10));
    // Steering right, the wheel's top swings to the bus's right.
    ASSERT_GT(vehicle->steer_angle(), 0.5f);
    engine::Vec3 top = cockpit->wheel->transform().rotation() * engine::Vec3{0, 1, 0};
    EXPECT_GT(engine::dot(top, bus.right()), 0.5f);

    rig->set_view(kit::ChaseCamera::View::chase);
    engine->run_frames(2);
    EXPECT_FALSE(rig->cockpit->active_self());
}

// The cockpit's two mirrors hang inside the driver's view at each window shape the game is
// played in, each glass shows the picture of the camera on its own side of the bus, that camera
// looks back along the flank from beside the body, and the two take turns, one a frame, only in
// the cockpit view.
TEST_F(CityScene, TheMirrorsHangInTheDriversViewAndShowTheRoadBehindTheirSide) {
    Mode1Gameplay& g = load(2);
    auto backend = std::make_unique<engine::RecordingBackend>();
    engine::RecordingBackend* recorder = backend.get();
    engine->system<engine::Renderer>().set_backend(std::move(backend));
    recorder->set_viewport(1280, 720);
    auto* rig = engine->find_object_of_type<kit::ChaseCamera>();
    ASSERT_NE(rig, nullptr);
    rig->set_view(kit::ChaseCamera::View::cockpit);
    engine->run_frames(2);
    const engine::Transform& bus = g.Bus_Player[Mode1Gameplay::bus_index()]
                                       ->get_component<kit::VehicleController>()
                                       ->transform();
    auto side_of = [&](engine::Vec3 p) { return engine::dot(p - bus.position(), bus.right()); };

    engine::Transform* glass_object = rig->cockpit->transform().find("Mirrors");
    ASSERT_NE(glass_object, nullptr);
    auto* glass = glass_object->game_object().get_component<engine::MeshRenderer>();
    ASSERT_NE(glass, nullptr);
    const auto* mesh = engine->system<engine::MeshLibrary>().find(glass->mesh);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->submeshes.size(), 2u);
    const engine::Mat4 model =
        engine::trs(glass->transform().position(), glass->transform().rotation(),
                    glass->transform().lossy_scale());
    engine::Camera* eye = rig->camera_object()->get_component<engine::Camera>();
    const engine::Mat4 view =
        engine::view_matrix(eye->transform().position(), eye->transform().rotation());
    struct Screen {
        int width, height;
    };
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "the first mirror" : "the second mirror");
        engine::Vec3 middle{};
        for (std::uint32_t i : mesh->submeshes[k]) {
            const engine::Vec3 corner = engine::transform_point(model, mesh->vertices[i].position);
            middle = middle + corner * (1.0f / float(mesh->submeshes[k].size()));
            for (Screen screen : {Screen{1280, 720}, Screen{1560, 720}, Screen{1024, 768}}) {
                const engine::Mat4 projection = engine::perspective(
                    eye->field_of_view, float(screen.width) / float(screen.height), 0.3f, 2500);
                const engine::Vec3 at = engine::transform_point(projection * view, corner);
                EXPECT_LT(std::abs(at.x), 0.9f) << screen.width << "x" << screen.height;
                EXPECT_LT(std::abs(at.y), 0.9f) << screen.width << "x" << screen.height;
            }
        }
        const engine::Material* shows = glass->materials.at(k).get();
        ASSERT_NE(shows, nullptr);
        engine::TextureCamera* camera = nullptr;
        for (engine::Transform* part : rig->cockpit->transform().children())
            if (auto* c = part->game_object().get_component<engine::TextureCamera>())
                if (c->texture == shows->main_texture) camera = c;
        ASSERT_NE(camera, nullptr) << shows->main_texture;
        EXPECT_TRUE(camera->mirrored);
        EXPECT_GT(side_of(middle) * side_of(camera->transform().position()), 0)
            << "the glass shows the other side's picture";
        EXPECT_GT(std::abs(side_of(camera->transform().position())), 1.3f) << "inside the body";
        EXPECT_LT(engine::dot(camera->transform().forward(), bus.forward()), -0.9f);
    }

    std::vector<std::string> drawn;
    for (int i = 0; i < 2; ++i) {
        engine->run_frames(1);
        ASSERT_EQ(recorder->texture_views().size(), 1u);
        const engine::TextureView& v = recorder->texture_views()[0];
        drawn.push_back(v.texture);
        EXPECT_FALSE(v.list.opaque.empty()) << v.texture << " shows nothing behind the bus";
    }
    EXPECT_NE(drawn[0], drawn[1]);

    rig->set_view(kit::ChaseCamera::View::chase);
    engine->run_frames(2);
    EXPECT_TRUE(recorder->texture_views().empty()) << "mirrors drawn outside the cockpit view";
}

// The first level is driven in the view the player chose, like every other level: once its
// intro ends (played out or skipped) the driving rig's camera draws, in the cockpit view from
// the driver's seat, and the camera button's next view is the one seen.
TEST_F(CityScene, TheFirstLevelIsDrivenInTheChosenView) {
    Mode1Gameplay& g = load(0);
    auto* rig = engine->find_object_of_type<kit::ChaseCamera>();
    ASSERT_NE(rig, nullptr);
    rig->set_view(kit::ChaseCamera::View::cockpit);
    auto& renderer = engine->system<engine::Renderer>();
    engine->run_frames(2);
    ASSERT_NE(renderer.drawing_camera(), nullptr);
    EXPECT_NE(&renderer.drawing_camera()->game_object(), rig->camera_object())
        << "the intro's camera shows the intro";

    g.Stop_Cutscene();
    engine->run_frames(3);
    engine::Camera* drawing = renderer.drawing_camera();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(&drawing->game_object(), rig->camera_object());
    EXPECT_TRUE(rig->cockpit->active_self());
    const engine::Transform& seat = rig->camera_object()->transform();
    const engine::Transform& bus = g.Bus_Player[Mode1Gameplay::bus_index()]->transform();
    EXPECT_NEAR(engine::dot(seat.position() - bus.position(), bus.forward()), rig->cockpit_eye.z,
                0.2f);
    rig->set_view(kit::ChaseCamera::View::high);
    engine->run_frames(2);
    EXPECT_EQ(renderer.drawing_camera(), drawing);
    EXPECT_LT(engine::dot(seat.position() - bus.position(), bus.forward()), -10);
}

// Every tree and street lamp stands solid where it is drawn: rays (what the bus meets and what
// the chase camera's view and its hidden-frame count test) stop at each trunk and post, and in
// each crown and lamp head coming down from above.
TEST_F(CityScene, TreesAndStreetLampsStandSolidForRaysWhereTheyAreDrawn) {
    load(2);
    auto& world = engine->system<engine::PhysicsWorld>();
    game::city::CityMap map =
        game::city::load_city_map(game::content_dir() / "career" / "city.json");
    game::look::StreetPlan plan = game::look::plan_streets(map);
    auto solid_at = [&](engine::Vec3 from, engine::Vec3 to) {
        engine::RaycastHit hit;
        return world.raycast(from, to, &hit) &&
               hit.collider->game_object().name() == "Scenery_Solids";
    };
    const engine::Vec3 across{1.5f, 0, 0}, above{0, 12, 0};
    std::vector<game::look::TreeSpot> trees = game::look::tree_spots(plan);
    std::vector<game::look::LampPost> lamps = game::look::lamp_posts(plan);
    ASSERT_FALSE(trees.empty());
    ASSERT_FALSE(lamps.empty());
    for (const game::look::TreeSpot& t : trees) {
        engine::Vec3 trunk = t.foot + engine::Vec3{0, 1, 0};
        EXPECT_TRUE(solid_at(trunk - across, trunk + across))
            << "trunk at " << t.foot.x << ", " << t.foot.z;
        auto crown = game::look::tree_solids(t)[1];
        EXPECT_TRUE(solid_at(crown.centre + above, crown.centre))
            << "crown at " << t.foot.x << ", " << t.foot.z;
    }
    for (const game::look::LampPost& p : lamps) {
        engine::Vec3 post = p.foot + engine::Vec3{0, 3, 0};
        EXPECT_TRUE(solid_at(post - across, post + across))
            << "post at " << p.foot.x << ", " << p.foot.z;
        EXPECT_TRUE(solid_at(p.head() + above, p.head()))
            << "head at " << p.foot.x << ", " << p.foot.z;
    }
    // Beside a tree, clear of it, nothing stops the ray.
    engine::Vec3 beside = trees.front().foot + engine::Vec3{0, 1, 0.6f};
    EXPECT_FALSE(solid_at(beside - across * 0.3f, beside + across * 0.3f));
}

TEST_F(CityScene, AnswersToBothNamesAtBuildPosition4) {
    engine = std::make_unique<engine::Engine>();
    game::register_city_scene(engine->scenes());
    const engine::SceneEntry* a = engine->scenes().by_name("Gameplay");
    const engine::SceneEntry* b = engine->scenes().by_name("GamePlay");
    ASSERT_NE(a, nullptr);
    // These are pointers, so equality means one entry with two names and not two entries that look
    // alike.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, engine->scenes().by_index(game::scenes::kGameplay));
}

// While the first level's intro plays, the driver is not aboard: the driving keys do nothing,
// so the intro's engine start is what starts the engine and its hint says the next step.
TEST_F(CityScene, TheDrivingKeysWaitForTheFirstLevelsIntroToEnd) {
    Mode1Gameplay& g = load(0);
    auto& commands = engine->system<engine::Commands>();
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    const int view = engine->store().get_int(game::keys::CameraView, -1);
    seconds(10);
    for (std::string_view command : {game::commands::engine, game::commands::horn,
                                     game::commands::lamps, game::commands::camera})
        EXPECT_FALSE(commands.run(command)) << command;
    EXPECT_FALSE(vehicle->engine_running());
    EXPECT_EQ(engine->store().get_int(game::keys::CameraView, -1), view);
    seconds(16);
    ASSERT_TRUE(g.Race_Panel->active_self());
    EXPECT_TRUE(vehicle->engine_running());
    EXPECT_EQ(g.Race_Hint->text, "Hold W / Up or the race pedal to drive");
    EXPECT_TRUE(commands.run(game::commands::engine));
    seconds(0.1);
    EXPECT_FALSE(vehicle->engine_running());
    EXPECT_EQ(g.Race_Hint->text, "Press E (Start engine), then hold W / Up");
}

TEST_F(CityScene, OpeningTimelinesLastAsLongAsTheirOpenings) {
    Mode1Gameplay& g = load(0);
    const std::vector<std::pair<engine::Ref<GameObject>, double>> kLengths = {{g.TimeLineL1, 25},
                                                                              {g.TimeLineL3, 10},
                                                                              {g.TimeLineL5, 12},
                                                                              {g.TimeLineL8, 20},
                                                                              {g.TimeLineL9, 10}};
    // The local name seconds hides the fixture's method of that name inside this loop.
    for (const auto& [object, seconds] : kLengths) {
        auto* timeline = object->get_component<engine::Timeline>();
        ASSERT_NE(timeline, nullptr) << object->name();
        EXPECT_DOUBLE_EQ(timeline->duration(), seconds) << object->name();
        // Level 0 is loaded, so only its own opening may be active and the other four must wait.
        EXPECT_EQ(object->active_self(), object == g.TimeLineL1) << object->name();
    }
}

TEST_F(CityScene, TheFirstLevelKeepsItsAidsBackUntilItsIntroEnds) {
    Mode1Gameplay& g = load(0);
    EXPECT_FALSE(g.Control_panel->active_self());
    EXPECT_FALSE(g.Race_Panel->active_self());
    EXPECT_TRUE(g.instruction_panels->active_self());
    // Replaces the engine, so g must not be used from here on.
    Mode1Gameplay& other = load(2);
    EXPECT_TRUE(other.Control_panel->active_self());
    EXPECT_TRUE(other.Race_Panel->active_self());
    EXPECT_FALSE(other.instruction_panels->active_self());
    EXPECT_FALSE(other.TimeLineL1->active_self());
}

// A closed barrier's arm lies across the road at bumper height; "open" lifts it clear.
TEST_F(CityScene, BarrierArmsBlockTheRoadUntilOpened) {
    Mode1Gameplay& g = load(0);
    auto& world = engine->system<engine::PhysicsWorld>();
    for (const auto& barrier :
         {g.City_Barrier1, g.City_Barrier2, g.Offroad_Barrier1, g.Offroad_Barrier2}) {
        GameObject& arm = barrier->transform().find("Arm")->game_object();
        ASSERT_NE(arm.get_component<engine::Rigidbody>(), nullptr);
        // A kinematic body is moved by its animation and not by forces, so a bus that runs into
        // the arm cannot push it aside.
        EXPECT_TRUE(arm.get_component<engine::Rigidbody>()->kinematic());
        engine::Vec3 lo, hi;
        ASSERT_TRUE(world.bounds(*arm.get_component<engine::Collider>(), lo, hi));
        EXPECT_LT(hi.y, 1.5f) << barrier->name();
        // Takes the longer side because the barriers may cross roads that run along x or along z.
        EXPECT_GT(std::max(hi.x - lo.x, hi.z - lo.z), 15.0f) << barrier->name();
        barrier->get_component<engine::Animator>()->set_bool("open", true);
    }
    // Gives the four opening animations time to finish before the arms are measured again.
    seconds(2);
    for (const auto& barrier :
         {g.City_Barrier1, g.City_Barrier2, g.Offroad_Barrier1, g.Offroad_Barrier2}) {
        engine::Vec3 lo, hi;
        GameObject& arm = barrier->transform().find("Arm")->game_object();
        ASSERT_TRUE(world.bounds(*arm.get_component<engine::Collider>(), lo, hi));
        // An arm more than 15 long that stands up must reach above 10, and its lower end may dip
        // only slightly below the ground. Together the two checks rule out an arm that swung
        // downwards.
        EXPECT_GT(lo.y, -0.5f) << barrier->name();
        EXPECT_GT(hi.y, 10.0f) << barrier->name();
    }
}

// A bus that goes past a barrier on the pavement beside the road, on either side, opens it as
// one on the road does: its arm is not left down across the road ahead.
TEST_F(CityScene, ABusPassingABarrierOnThePavementOpensIt) {
    using Barrier = engine::Ref<GameObject> Mode1Gameplay::*;
    struct Case {
        int level_no;
        const char* tag;
        Barrier barrier;
    };
    const Case kCases[] = {
        {0, "Barrier1", &Mode1Gameplay::City_Barrier1},
        {0, "Barrier2", &Mode1Gameplay::City_Barrier2},
        {3, "Barrier1Offroad", &Mode1Gameplay::Offroad_Barrier1},
        {3, "Barrier2Offroad", &Mode1Gameplay::Offroad_Barrier2},
        {7, "Barrier1", &Mode1Gameplay::City_Barrier1},
        {7, "Barrier2", &Mode1Gameplay::City_Barrier2},
    };
    constexpr float kPavementMiddle = 15;  // metres from the road's centre line
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level_no) + " " + c.tag);
        Mode1Gameplay& g = load(c.level_no);
        auto* body = g.Bus_Player[0]->get_component<engine::Rigidbody>();
        engine::Transform* volume = g.Levels[c.level_no]->transform().find(c.tag);
        ASSERT_NE(volume, nullptr);
        engine::Animator& arm = *(g.*c.barrier)->get_component<engine::Animator>();
        engine::Vec3 forward = volume->rotation() * engine::Vec3{0, 0, 1};
        engine::Vec3 right = engine::cross(engine::Vec3{0, 1, 0}, forward).normalized();
        for (float side : {-1.0f, 1.0f}) {
            arm.set_bool("open", false);
            engine::Vec3 beside = volume->position() + right * (side * kPavementMiddle);
            for (float along = -15; along <= 15; along += 0.5f) {
                body->place(beside + forward * along + engine::Vec3{0, 0.5f, 0},
                            engine::Quat::look_rotation(forward));
                engine->frame();
            }
            EXPECT_TRUE(arm.get_bool("open")) << "side " << side;
        }
    }
}

// The bus stands still on its start pose: the ground is flat to the wheels' rays.
TEST_F(CityScene, TheBusRestsOnItsStartPose) {
    Mode1Gameplay& g = load(2);
    // Long enough for the suspension to settle and for a slow creep to add up to something
    // measurable.
    seconds(5);
    // Entry 3 because poses go by label and level 2 has label 4.
    const engine::Transform& pose = g.PLayer_Level_Position[3]->transform();
    auto* body = g.Bus_Player[0]->get_component<engine::Rigidbody>();
    engine::Vec3 off = body->position() - pose.position();
    EXPECT_LT(std::abs(off.y), 0.02f);
    // Drift along the ground is measured apart from height, since the springs may settle a little
    // up or down while the wheels must not roll at all.
    EXPECT_LT(std::hypot(off.x, off.z), 0.01f);
    EXPECT_LT(g.Bus_Player[0]->get_component<kit::VehicleController>()->speed_kmh(), 0.1f);
}

// The street and scenery meshes, and the collision meshes of the ground, the rough track and the
// trees and lamps, are made again only when the map differs from the last load's, or when one
// of them left the mesh library since.
TEST_F(CityScene, ALoadOfTheSameMapKeepsItsMeshesAChangedMapRemakesThem) {
    std::ifstream in(game::content_dir() / "career" / "city.json");
    nlohmann::json shipped = nlohmann::json::parse(in);
    // Named by the process: other test runs on the machine write theirs at the same time.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kept_map_" + std::to_string(::getpid()) + ".json");
    auto write = [&](const nlohmann::json& j) { std::ofstream(file) << j.dump(); };
    write(shipped);
    game::PlaySelection::LevelNO = 0;
    engine = std::make_unique<engine::Engine>();
    engine->scenes().add({"Map"}, -1, [&](engine::Engine& e) { game::build_city_scene(e, file); });
    auto& meshes = engine->system<engine::MeshLibrary>();
    auto load = [&] {
        engine->load_scene("Map");
        engine->run_frames(2);
    };
    auto ground_edge = [&] {
        float edge = 0;
        for (const engine::MeshVertex& v : meshes.find("city_ground")->vertices)
            edge = std::max(edge, v.position.x);
        return edge;
    };
    auto collision = [&](const char* path) -> std::shared_ptr<const engine::TriangleMesh> {
        GameObject* o = engine->find_path(path);
        auto* c = o ? o->get_component<engine::MeshCollider>() : nullptr;
        return c ? c->mesh() : nullptr;
    };
    const std::vector<const char*> kCollisionMeshes = {"Ground", "Rough_Track",
                                                       "Scenery/Scenery_Solids"};
    load();
    auto ground = meshes.find_shared("city_ground");
    auto scenery = meshes.find_shared("city_scenery_0");
    std::map<std::string, std::shared_ptr<const engine::TriangleMesh>> solid;
    for (const char* path : kCollisionMeshes) {
        solid[path] = collision(path);
        ASSERT_TRUE(solid[path] && !solid[path]->indices.empty()) << path;
    }
    ASSERT_TRUE(ground && scenery && meshes.find("city_roads"));
    const float edge = ground_edge();

    game::PlaySelection::LevelNO = 3;
    load();
    EXPECT_EQ(meshes.find_shared("city_ground"), ground);
    EXPECT_EQ(meshes.find_shared("city_scenery_0"), scenery);
    for (const char* path : kCollisionMeshes) EXPECT_EQ(collision(path), solid[path]) << path;

    meshes.remove("city_roads");
    load();
    EXPECT_NE(meshes.find("city_roads"), nullptr) << "a mesh gone from the library is made again";

    shipped["ground"]["size"] = shipped["ground"]["size"].get<float>() + 400;
    write(shipped);
    load();
    EXPECT_NE(meshes.find_shared("city_scenery_0"), scenery);
    for (const char* path : kCollisionMeshes) EXPECT_NE(collision(path), solid[path]) << path;
    EXPECT_NEAR(ground_edge(), edge + 200, 0.01f) << "the ground follows the changed map";
    EXPECT_TRUE(lines_at_least(engine::LogLevel::error).empty())
        << testing::PrintToString(lines_at_least(engine::LogLevel::error));
    std::filesystem::remove(file);
}

// ------------------------------------------------------------------ walkers and volumes

void set_off(GameObject& walker, kit::Path& path, const char* parameter) {
    walker.set_active(true);
    auto* follower = walker.get_component<kit::PathFollower>();
    ASSERT_NE(follower, nullptr);
    follower->set_enabled(true);
    walker.get_component<engine::Animator>()->set_bool(parameter, true);
    follower->set_path(&path);
}

TEST_F(CityScene, BoardingWalkersAreCaughtAtTheDoorAndTakeASeat) {
    Mode1Gameplay& g = load(0);
    seconds(1);
    // One list of paths for each of the three boarding routes. Below, the first index picks the
    // route and the second the bus, here always bus 0.
    const std::vector<std::vector<engine::Ref<kit::Path>>*> kPaths = {
        &g.Pick_Waypoint, &g.Pickwaypoint2, &g.Pick_WaypointL3};
    for (std::size_t i = 0; i < kPaths.size(); ++i) {
        GameObject& walker = *g.Man_Characters[i];
        set_off(walker, *(*kPaths[i])[0], "ManWalk");
        // Each walker gets six seconds to itself, so the seats fill in a known order.
        seconds(6);
        EXPECT_FALSE(walker.active_self()) << "walker " << i << " never reached the door";
        // The first walker takes seat 1: seat 0 is one only a skip fills.
        EXPECT_TRUE(g.Filled_Character_Bus1[i + 1]->active_self()) << "seat " << i + 1;
    }
    EXPECT_FALSE(g.Filled_Character_Bus1[0]->active_self());
    // Three walkers took seats 1 to 3, so the next one must still be empty.
    EXPECT_FALSE(g.Filled_Character_Bus1[4]->active_self());
}

TEST_F(CityScene, AlightingWalkersLeaveThroughTheDropOffVolume) {
    // Bus 2 is selected, hence the index 2 into each of the arrays below.
    Mode1Gameplay& g = load(3, 2);
    seconds(1);
    const std::vector<engine::Ref<GameObject>>& riders = g.dropChars[2].Drop_Characters;
    // Copies of the references, which turn false once their object is destroyed. A plain pointer
    // could not show that.
    engine::Ref<GameObject> a = riders[0], b = riders[1];
    set_off(*a, *g.Drop_Waypoint[2], "walk");
    set_off(*b, *g.Drop_Waypoint1[2], "walk");
    seconds(10);
    EXPECT_FALSE(a) << "the first rider is still there";
    EXPECT_FALSE(b) << "the second rider is still there";
    // The volume must take those who reach it and not clear the whole list of riders.
    EXPECT_TRUE(riders[2]) << "a rider that never set off was removed";
}

// ------------------------------------------------------------------ hints in a boarding

// The first volume of the level's root whose tag starts a boarding at a stop, nearest the start.
GameObject* first_stop_volume(Mode1Gameplay& g, int n) {
    GameObject* best = nullptr;
    float best_distance = 0;
    const engine::Vec3 start = g.PLayer_Level_Position[n]->transform().position();
    for (engine::Transform* child : g.Levels[n]->transform().children()) {
        GameObject& o = child->game_object();
        if (!o.tag().starts_with("PickCube")) continue;
        const float d = (o.transform().position() - start).length();
        if (!best || d < best_distance) best = &o, best_distance = d;
    }
    return best;
}

// A boarding takes the bus out of the player's hands: the race hint and the engine button step
// aside while it holds the bus - at the level's first stop, or at its start where it boards
// there - and are back once it is skipped, the bus still to set off.
TEST_P(CityLevel, TheRaceHintAndEngineButtonStepAsideWhileABoardingHoldsTheBus) {
    const int n = GetParam();
    Mode1Gameplay& g = load(n);
    g.Stop_Cutscene();
    seconds(0.5);
    const game::career::CareerLevel& level = *game::career::career_level(n);
    bool engine_button = false;  // shown before the boarding, and still to be pressed after it
    if (!level.begins_with_boarding()) {
        ASSERT_TRUE(g.Race_Panel->active_self()) << "level " << n + 1;
        engine_button = g.Engine_Button1->active_self();
        GameObject* stop = first_stop_volume(g, n);
        ASSERT_NE(stop, nullptr) << "level " << n + 1;
        engine->send_contact(game::Mode1Player::instance.get()->game_object(),
                             engine::ContactKind::trigger_enter,
                             engine::Contact{nullptr, stop, stop->tag()});
        seconds(0.5);
    }
    EXPECT_FALSE(g.Race_Panel->active_self()) << "level " << n + 1 << ": race hint in the boarding";
    for (int frame = 0; frame < 120; ++frame) {
        engine->run_frames(1);
        ASSERT_FALSE(g.Engine_Button1->active_self())
            << "level " << n + 1 << ": engine button in the boarding";
    }
    engine->device().network = engine::Network::none;  // the skip needs no advertisement
    g.Skip_Button();
    seconds(0.5);
    EXPECT_TRUE(g.Race_Panel->active_self()) << "level " << n + 1 << ": race hint not back";
    EXPECT_EQ(g.Engine_Button1->active_self(), engine_button || level.skip.engine_button)
        << "level " << n + 1 << ": engine button after the boarding";
}

// The third level's tip says to drive through the arch: it stays while the bus stands before
// the arch, steps aside for a boarding there, and goes once the bus is past it, through it or
// round it.
TEST_F(CityScene, TheTipCardGoesOnceTheBusIsPastTheArch) {
    struct Row {
        const char* what;
        float ahead;  // metres past the arch the bus is put, beside it
        bool held;    // a boarding holds the bus
        bool shown;
    };
    const Row kRows[] = {
        {"before the arch", -10, false, true},
        {"held before the arch", -10, true, false},
        {"driven round the arch", 20, false, false},
        {"held past the arch", 20, true, false},
    };
    for (const Row& row : kRows) {
        Mode1Gameplay& g = load(2);
        GameObject* arch = engine->find("Start_Hint");
        ASSERT_NE(arch, nullptr);
        engine::Transform* card = arch->transform().find("Hint_Canvas/Hint_Panel");
        ASSERT_NE(card, nullptr);
        const engine::Transform& at = arch->transform();
        const engine::Vec3 to = at.transform_point({12, 0, row.ahead});
        auto* body = g.bus().get_component<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->place(to + engine::Vec3{0, body->position().y - to.y, 0}, at.rotation());
        if (row.held) g.Controlls->set_active(false);
        seconds(0.5);
        EXPECT_EQ(card->game_object().active_self(), row.shown) << row.what;
        if (!row.held) continue;
        g.Controlls->set_active(true);
        seconds(0.5);
        EXPECT_EQ(card->game_object().active_self(), row.ahead < 0) << row.what << ", handed back";
    }
}

// The engine button of an opening goes once the engine runs, however the player started it.
TEST_F(CityScene, TheEngineButtonGoesOnceTheEngineRuns) {
    Mode1Gameplay& g = load(2);
    g.Stop_Cutscene();
    seconds(0.5);
    ASSERT_TRUE(g.Engine_Button1->active_self());
    seconds(1);
    EXPECT_TRUE(g.Engine_Button1->active_self()) << "went with the engine off";
    auto& ui = engine->system<engine::ui::UiSystem>();
    ASSERT_EQ(engine::ui::press(ui, g.Control_panel->transform().find("Engine_ON")->game_object()),
              "");
    seconds(0.5);
    EXPECT_TRUE(g.bus().get_component<kit::VehicleController>()->engine_running());
    EXPECT_FALSE(g.Engine_Button1->active_self());
}

// ------------------------------------------------------------------ the driving screen

// Every button and pad the screen shows, with the aids drawer open, can be reached: nothing
// covers its centre.
TEST_F(CityScene, EveryShownControlCanBePressed) {
    Mode1Gameplay& g = load(5);
    auto& ui = engine->system<engine::ui::UiSystem>();
    ASSERT_EQ(engine::ui::press(ui, g.Control_panel->transform().find("Open_Aids")->game_object()),
              "");
    ui.layout();
    int checked = 0;
    engine->for_each_object([&](GameObject& o) {
        auto* widget = o.get_component<engine::ui::Widget>();
        if (!widget || !o.active_in_hierarchy() || !widget->takes_press()) return;
        auto* rt = o.get_component<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr) << o.path();
        engine::ui::Rect r = rt->screen_rect();
        engine::ui::Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        EXPECT_EQ(ui.pick(centre).press, widget) << o.path() << " is covered";
        ++checked;
    });
    EXPECT_GT(checked, 20);
}

// Each switch shows one face at a time: pressed, it runs its command and shows its counterpart.
TEST_F(CityScene, DrivingAidSwitchesRunTheirCommandsAndSwapFaces) {
    Mode1Gameplay& g = load(2);
    auto& ui = engine->system<engine::ui::UiSystem>();
    auto press_logged = [&](GameObject& o) {
        std::size_t before = engine::Log::instance().lines().size();
        EXPECT_EQ(engine::ui::press(ui, o), "");
        const auto& lines = engine::Log::instance().lines();
        for (std::size_t i = before; i < lines.size(); ++i)
            EXPECT_NE(lines[i].level, engine::LogLevel::error) << o.name() << ": " << lines[i].text;
    };
    press_logged(g.Control_panel->transform().find("Horn")->game_object());
    // The drawer's switches while it is open, then those at hand, the drawer's handle last.
    GameObject& drawer = g.Control_panel->transform().find("Aids")->game_object();
    EXPECT_FALSE(drawer.active_self()) << "the aids drawer starts closed";
    press_logged(g.Control_panel->transform().find("Open_Aids")->game_object());
    ASSERT_TRUE(drawer.active_self());
    std::vector<engine::ui::SwitchPanel::Switch> switches;
    for (GameObject* holder : {&drawer, g.Control_panel.get()}) {
        auto* panel = holder->get_component<engine::ui::SwitchPanel>();
        ASSERT_NE(panel, nullptr) << holder->name();
        switches.insert(switches.end(), panel->switches().begin(), panel->switches().end());
    }
    for (const auto& s : switches) {
        // The face showing first is the one the switch's state asks for; pressing it swaps.
        GameObject& first = s.turn_on->active_self() ? *s.turn_on : *s.turn_off;
        GameObject& second = &first == s.turn_on.get() ? *s.turn_off : *s.turn_on;
        ASSERT_FALSE(second.active_self())
            << first.name() << " shares its place with " << second.name();
        press_logged(first);
        EXPECT_FALSE(first.active_self()) << first.name();
        EXPECT_TRUE(second.active_self()) << second.name();
        press_logged(second);
        EXPECT_TRUE(first.active_self()) << first.name();
    }
    // Each switch was turned on and off again (speed: fast, then normal; the wheel, then the
    // arrows).
    EXPECT_FALSE(g.Headlights[0]->active_self());
    EXPECT_FALSE(g.Fan[0]->get_component<engine::Animator>()->enabled());
    EXPECT_TRUE(g.Horn_sound->is_playing());
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    EXPECT_FLOAT_EQ(vehicle->top_speed(), 100);
    EXPECT_FALSE(vehicle->engine_running());
    EXPECT_EQ(kit::VehicleKit::instance().control_type(), kit::ControlType::touch_buttons);
    EXPECT_TRUE(drawer.active_self()) << "closed and opened again, the drawer stays open";
}

// A switch turned by something other than its own buttons shows the face for its new state.
TEST_F(CityScene, DrivingAidSwitchesFollowStateChangedElsewhere) {
    Mode1Gameplay& g = load(2);
    auto& ui = engine->system<engine::ui::UiSystem>();
    auto face = [&](const char* path) -> GameObject& {
        return g.Control_panel->transform().find(path)->game_object();
    };
    ASSERT_EQ(engine::ui::press(ui, face("Open_Aids")), "");
    ASSERT_TRUE(face("Engine_ON").active_self());
    g.Engine_ON();  // as the opening's engine button does
    seconds(0.1f);
    EXPECT_TRUE(face("Engine_OFF").active_self());
    EXPECT_FALSE(face("Engine_ON").active_self());

    // The hazards go out when a turn signal comes on: their switch offers them again at once.
    ASSERT_EQ(engine::ui::press(ui, face("Aids/IndicatorOn")), "");
    ASSERT_TRUE(face("Aids/IndicatorOff").active_self());
    ASSERT_EQ(engine::ui::press(ui, face("Aids/LeftIndicatorON")), "");
    EXPECT_TRUE(face("Aids/IndicatorOn").active_self());
    EXPECT_TRUE(face("Aids/LeftIndicatorOFF").active_self());
    ASSERT_EQ(engine::ui::press(ui, face("Aids/RightIndicatorON")), "");
    EXPECT_TRUE(face("Aids/LeftIndicatorON").active_self());
    EXPECT_TRUE(face("Aids/RightIndicatorOFF").active_self());
}

// Where a finger would press it: laid out as the screen stands now (a headless frame lays out
// only when something asks).
engine::ui::Vec2 centre_of(GameObject& o) {
    o.engine().system<engine::ui::UiSystem>().layout();
    engine::ui::Rect r = o.get_component<engine::ui::RectTransform>()->screen_rect();
    return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
}

// Held, the race pedal shows pressed and drives the bus; let go, it shows released and the bus
// rolls on without drive.
TEST_F(CityScene, HoldingTheRacePedalDrivesTheBus) {
    Mode1Gameplay& g = load(2);
    // The engine has to run first, or the held pedal would have nothing to drive.
    g.Engine_ON();
    auto& ui = engine->system<engine::ui::UiSystem>();
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    ui.pointer_down(centre_of(g.Race->game_object()));
    // Checked before a frame has run: the picture must answer to the press itself and not to the
    // bus moving.
    EXPECT_EQ(g.Race->sprite, g.Race_Sprite[1]);
    seconds(3);
    EXPECT_GT(vehicle->speed_kmh(), 5.0f);
    // Just below 1 and not equal to it, so a throttle that approaches its full value gradually
    // passes too.
    EXPECT_GT(vehicle->commands().throttle, 0.99f);
    ui.pointer_up(centre_of(g.Race->game_object()));
    EXPECT_EQ(g.Race->sprite, g.Race_Sprite[0]);
    // Six frames let the release reach the vehicle. The throttle must then be exactly 0, not
    // merely small.
    seconds(0.1);
    EXPECT_EQ(vehicle->commands().throttle, 0);
}

// ------------------------------------------------------------------ faulty content

TEST_F(CityScene, AMissingMapFileIsOneLineAndEveryFieldIsStillFilled) {
    game::PlaySelection::LevelNO = 0;
    engine = std::make_unique<engine::Engine>();
    engine->scenes().add({"Broken"}, -1, [](engine::Engine& e) {
        game::build_city_scene(e, "/nonexistent/career/city.json");
    });
    engine->load_scene("Broken");
    engine->run_frames(3);
    std::vector<std::string> errors = lines_at_least(engine::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0],
              "content: /nonexistent/career/city.json: cannot be read: No such file or directory");
    Mode1Gameplay* g = Mode1Gameplay::instance.get().get();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(walk_fields(*g).unassigned.empty());
}

// A fault put into the shipped map, and the one line it gives.
struct Fault {
    const char* name;
    void (*spoil)(nlohmann::json& map, std::string& text);
    const char* error;   // after "content: test.json"
    std::size_t levels;  // left in the map
    bool ground;         // the ground section kept
};

const Fault kFaults[] = {
    {"NotJson", [](nlohmann::json&, std::string& t) { t = "{\n  \"ground\": ,\n}"; },
     ":2:13: not JSON: syntax error while parsing value - unexpected ','; expected '[', '{', "
     "or a "
     "literal",
     0, false},
    {"NumberBeyondADouble", [](nlohmann::json&, std::string& t) { t = "{\"ground\": 1e999}"; },
     ": not JSON: number overflow parsing '1e999'", 0, false},
    {"WholeNumberOutOfRange",
     [](nlohmann::json& j, std::string&) { j["buildings"]["seed"] = 4294967297LL; },
     ": buildings.seed: out of range (-2147483648 to 2147483647)", 10, true},
    {"NotAnObject", [](nlohmann::json&, std::string& t) { t = "[1, 2]"; },
     ": the file: expected an object", 0, false},
    {"WrongType", [](nlohmann::json& j, std::string&) { j["ground"]["size"] = "big"; },
     ": ground.size: expected a number", 10, false},
    {"UnknownKey", [](nlohmann::json& j, std::string&) { j["ground"]["colour"] = 3; },
     ": ground.colour: unknown key", 10, false},
    {"MissingSection", [](nlohmann::json& j, std::string&) { j.erase("ring"); }, ": ring: missing",
     10, true},
    {"TriggerPastTheRoute",
     [](nlohmann::json& j, std::string&) { j["levels"][3]["triggers"][0][1] = 99999; },
     ": levels[3].triggers[0][1]: not on the route (0 to 1350 m)", 9, true},
    {"TriggersOutOfOrder",
     [](nlohmann::json& j, std::string&) { j["levels"][0]["triggers"][1][1] = 10; },
     ": levels[0].triggers[1]: before the trigger it follows", 9, true},
    {"WrongLabel", [](nlohmann::json& j, std::string&) { j["levels"][1]["label"] = 2; },
     ": levels[1].label: level 1 is labelled L3", 9, true},
    {"SecondLevelOfANumber",
     [](nlohmann::json& j, std::string&) {
         j["levels"][9]["level_no"] = 0;
         j["levels"][9]["label"] = 1;
     },
     ": levels[9].level_no: a second level 0", 9, true},
    {"FirstOfTwoFaults",
     [](nlohmann::json& j, std::string&) {
         j["grid"]["street_width"] = "wide";
         j["levels"][0]["route"] = nlohmann::json::array({nlohmann::json::array({0, 0})});
     },
     ": grid.street_width: expected a number", 9, true},
};

// The test library finds this by the type of its argument, so it must stay in the same namespace
// as Fault. Without it, a failing case would print the raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class FaultyContent : public CityScene, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultyContent, IsOneErrorLineAndKeepsTheSoundSections) {
    const Fault& f = GetParam();
    std::ifstream in(game::content_dir() / "career" / "city.json");
    nlohmann::json shipped = nlohmann::json::parse(in);
    std::string text;
    f.spoil(shipped, text);
    if (text.empty()) text = shipped.dump();
    game::city::CityMap map = game::city::parse_city_map(text, "test.json");
    std::vector<std::string> errors = lines_at_least(engine::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0], std::string("content: test.json") + f.error);
    EXPECT_EQ(map.levels.size(), f.levels);
    EXPECT_EQ(map.ground.has_value(), f.ground);
}

// Names each case after its fault. The test library accepts only letters, digits and underscores
// here, and no name twice.
INSTANTIATE_TEST_SUITE_P(CityScene, FaultyContent, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CityScene, TheShippedMapHasNoFaultAndAllTenLevels) {
    game::city::CityMap map =
        game::city::load_city_map(game::content_dir() / "career" / "city.json");
    EXPECT_TRUE(lines_at_least(engine::LogLevel::warning).empty())
        << testing::PrintToString(lines_at_least(engine::LogLevel::warning));
    for (int n = 0; n < 10; ++n) EXPECT_NE(map.level(n), nullptr) << n;
    EXPECT_EQ(map.barriers.size(), 4u);
    EXPECT_FALSE(map.traffic.empty());
    EXPECT_TRUE(map.ground && map.grid && map.ring && map.rough_track && map.toll_plaza &&
                map.buildings);
}

}  // namespace
