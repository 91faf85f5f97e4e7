// Finding the way in a city level: the arrows on the road before each turn of a route (in the
// bus's lane, bent the way the route turns), and the minimap's next target and distance to it as
// the bus drives on, the stop giving way to the toll plaza and the drop-off, and the map panel
// marking the bus and every target not yet reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_minimap.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "kit/vehicle/vehicle_controller.h"
#include "tests/game/layout_check.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::city::CityMinimap;
using game::city::RoadArrow;

// ------------------------------------------------------------------ road arrows

struct Turn {
    const char* name;
    std::vector<Vec3> route;
    int turn_arrows;
    RoadArrow::Way way;
};

class RoadArrows : public ::testing::TestWithParam<Turn> {};

// North 300 m, then the turn: east is to the right of a bus driving north, west to its left.
TEST_P(RoadArrows, FourBeforeEachTurnInTheBusLaneBentTheWayItTurns) {
    const Turn& turn = GetParam();
    game::city::CityMap map;  // no grid: streets of the usual width, 16 m
    std::vector<RoadArrow> arrows = game::city::road_arrows(turn.route, map);
    ASSERT_EQ(arrows.size(), 2u + std::size_t(turn.turn_arrows));
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        const RoadArrow& a = arrows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.way, i < 2 ? RoadArrow::straight : turn.way);
        // Before the corner at z = 300, on the right half of the road (x > 0), facing north.
        EXPECT_LT(a.pose.position.z, 300);
        EXPECT_NEAR(a.pose.position.x, 4, 0.01f);
        Vec3 ahead = a.pose.rotation * Vec3{0, 0, 1};
        EXPECT_NEAR(ahead.z, 1, 0.001f);
    }
    if (turn.turn_arrows > 0) {
        // The first early enough to slow down for the corner, the last just before it.
        EXPECT_LT(arrows[2].pose.position.z, 300 - 70);
        EXPECT_GT(arrows.back().pose.position.z, 270);
    }
}

INSTANTIATE_TEST_SUITE_P(
    City, RoadArrows,
    ::testing::Values(
        Turn{"Right", {{0, 0, 0}, {0, 0, 300}, {200, 0, 300}}, 4, RoadArrow::right},
        Turn{"Left", {{0, 0, 0}, {0, 0, 300}, {-200, 0, 300}}, 4, RoadArrow::left},
        // A bend of a few degrees is straight on: no turn to show.
        Turn{"StraightOn", {{0, 0, 0}, {0, 0, 300}, {20, 0, 600}}, 0, RoadArrow::straight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoadArrowsEdges, ARouteOfOnePointHasNone) {
    game::city::CityMap map;
    EXPECT_TRUE(game::city::road_arrows({{0, 0, 0}}, map).empty());
}

// ------------------------------------------------------------------ the minimap

class Minimap : public ::testing::Test {
protected:
    Minimap() { engine::reset_statics(); }
    ~Minimap() override { engine::reset_statics(); }

    CityMinimap& load(int level_no) {
        game::PlaySelection::LevelNO = level_no;
        e = std::make_unique<engine::Engine>();
        game::register_city_scene(e->scenes());
        EXPECT_TRUE(e->load_scene(game::scenes::Gameplay));
        e->run_frames(3);
        auto* m = e->find_object_of_type<CityMinimap>();
        if (!m) throw std::runtime_error("the scene made no minimap");
        return *m;
    }
    std::string shown(const char* path) {
        GameObject* o = e->find_path(path);
        return o ? o->get_component<engine::ui::Text>()->text : "(none)";
    }
    // The bus stands at that distance along the level's route, facing along it, and a frame
    // runs.
    void bus_at(CityMinimap& m, float along) {
        game::city::RoutePoint p = m.route.at(along);
        bus_on(m, p.position, p.forward);
    }
    // The bus stands at `p` facing `heading`, and a frame runs.
    void bus_on(CityMinimap& m, Vec3 p, Vec3 heading) {
        m.bus->get_component<engine::Rigidbody>()->place(p + Vec3{0, 1, 0},
                                                         engine::Quat::look_rotation(heading));
        e->run_frames(1);
    }

    std::unique_ptr<engine::Engine> e;
};

TEST_F(Minimap, FirstLevelLeadsToTheStopThenToTheDropOff) {
    CityMinimap& m = load(0);
    ASSERT_EQ(m.targets.size(), 2u);
    EXPECT_EQ(m.targets[0].kind, CityMinimap::Kind::stop);
    EXPECT_EQ(m.targets[1].kind, CityMinimap::Kind::drop_off);
    // The bus starts 15 m along the route; the stop's volume stands at 520 m.
    EXPECT_EQ(shown("Canvas/Controlls/Target_Distance/Text"), "Stop 505 m");
    bus_at(m, 300);
    EXPECT_NEAR(m.distance_to_next(), 220, 1);

    // Boarding takes the stop's volume away: the drop-off, at 1320 m, is next.
    e->destroy(*m.targets[0].trigger);
    e->run_frames(2);
    EXPECT_EQ(m.next_target()->kind, CityMinimap::Kind::drop_off);
    EXPECT_NEAR(m.distance_to_next(), 1020, 1);
    EXPECT_EQ(shown("Canvas/Controlls/Target_Distance/Text").rfind("Drop-off ", 0), 0u);
    bus_at(m, 1312);
    EXPECT_EQ(shown("Canvas/Controlls/Target_Distance/Text"), "Drop-off here");
}

TEST_F(Minimap, TheTollPlazaIsPassedByDrivingThroughIt) {
    CityMinimap& m = load(1);  // the rain level: stop at 700 m, toll at 870 m, drop-off at 2050 m
    ASSERT_EQ(m.targets.size(), 3u);
    EXPECT_EQ(m.targets[1].kind, CityMinimap::Kind::toll);
    e->destroy(*m.targets[0].trigger);
    bus_at(m, 800);
    EXPECT_EQ(m.next_target()->kind, CityMinimap::Kind::toll);
    EXPECT_NEAR(m.distance_to_next(), 70, 1);
    bus_at(m, 900);
    EXPECT_EQ(m.next_target()->kind, CityMinimap::Kind::drop_off);
    // Driven back before the plaza, the plaza stays passed.
    bus_at(m, 850);
    EXPECT_EQ(m.next_target()->kind, CityMinimap::Kind::drop_off);
}

// The corner minimap marks the next target only; the map panel every target not yet reached.
// The panel shows the whole city with the bus's mark where the bus is; the minimap the city
// around the bus, the bus in its middle, a near target where it lies and a far one at the edge
// the way it lies.
TEST_F(Minimap, BothMapsMarkTheBusAndTheTargets) {
    CityMinimap& m = load(1);  // the stop at 700 m, 400 m on from 300 m
    ASSERT_EQ(m.views.size(), 2u);
    bus_at(m, 300);
    const CityMinimap::View& corner = m.views[0];
    const CityMinimap::View& panel = m.views[1];
    auto shows = [](const CityMinimap::View& v, std::size_t i) {
        return v.targets[i]->game_object().active_self();
    };
    EXPECT_TRUE(shows(corner, 0));
    EXPECT_FALSE(shows(corner, 1));
    EXPECT_FALSE(shows(corner, 2));
    EXPECT_TRUE(shows(panel, 0) && shows(panel, 1) && shows(panel, 2));

    Vec3 at = m.bus->transform().position();
    engine::ui::Vec2 whole = panel.picture->size_delta;
    EXPECT_NEAR(panel.bus->anchored_position.x, at.x / m.half_size * whole.x / 2, 0.01f);
    EXPECT_NEAR(panel.bus->anchored_position.y, at.z / m.half_size * whole.y / 2, 0.01f);
    EXPECT_NEAR(corner.bus->anchored_position.x, 0, 0.01f);
    EXPECT_NEAR(corner.bus->anchored_position.y, 0, 0.01f);
    // The minimap's picture is the map's part around the bus: its middle is where the bus is.
    const engine::ui::Rect& part =
        corner.picture->game_object().get_component<engine::ui::Image>()->uv_rect;
    engine::ui::Vec2 middle = part.center();
    EXPECT_NEAR(middle.x * 2 * m.half_size - m.half_size, at.x, 0.5f);
    EXPECT_NEAR(m.half_size - middle.y * 2 * m.half_size, at.z, 0.5f);
    EXPECT_NEAR(part.width() * 2 * m.half_size, 2 * corner.span, 0.5f);

    // The stop 400 m on lies beyond the minimap's reach: on its edge, the way the route goes.
    engine::ui::Vec2 size = corner.picture->size_delta;
    engine::ui::Vec2 stop = corner.targets[0]->anchored_position;
    Vec3 way = m.targets[0].position - at;
    float edge = size.x / 2 - corner.mark / 2;
    EXPECT_NEAR(std::max(std::abs(stop.x), std::abs(stop.y)), edge, 0.01f);
    EXPECT_NEAR(std::atan2(stop.y, stop.x), std::atan2(way.z, way.x), 0.01f);
    // 100 m before it, it stands where it lies.
    bus_at(m, 600);
    at = m.bus->transform().position();
    stop = corner.targets[0]->anchored_position;
    EXPECT_NEAR(stop.x, (m.targets[0].position.x - at.x) / corner.span * size.x / 2, 0.01f);
    EXPECT_NEAR(stop.y, (m.targets[0].position.z - at.z) / corner.span * size.y / 2, 0.01f);

    e->destroy(*m.targets[0].trigger);
    e->run_frames(2);
    EXPECT_FALSE(shows(panel, 0));
    EXPECT_TRUE(shows(corner, 1));
    GameObject* here = e->find_path("Canvas/Large_Map/Picture/Bus/Name");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->get_component<engine::ui::Text>()->text, "You are here");
}

// ------------------------------------------------------------------ keeping to the route

// Level 1's route: north from (-450, -450) to the corner at (-450, 150), 600 m along, where it
// turns right (east) to (0, 150), then left (north) at 1050 m. The stop is at 520 m.
struct Where {
    const char* name;
    Vec3 at;
    Vec3 heading;
    bool boarded;  // the stop's volume gone, the drop-off next
    CityMinimap::Course course;
    const char* distance_line;  // "" for any
    const char* turn_line;      // "" hidden
    bool red;
};

const Vec3 kNorth{0, 0, 1}, kSouth{0, 0, -1}, kEast{1, 0, 0};

class KeepingToTheRoute : public Minimap, public ::testing::WithParamInterface<Where> {
protected:
    // What the lines under the map, the map's frame and the way back show for the bus at `w`.
    void expect_lines(CityMinimap& m, const Where& w);
};

TEST_P(KeepingToTheRoute, TheLinesUnderTheMapSayWhereToGo) {
    const Where& w = GetParam();
    CityMinimap& m = load(0);
    if (w.boarded) e->destroy(*m.targets[0].trigger);
    bus_on(m, w.at, w.heading);
    e->run_frames(1);
    expect_lines(m, w);
}

void KeepingToTheRoute::expect_lines(CityMinimap& m, const Where& w) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(m.course(), w.course);
    std::string distance = shown("Canvas/Controlls/Target_Distance/Text");
    if (*w.distance_line) {
        EXPECT_EQ(distance, w.distance_line);
    }
    GameObject* turn = e->find_path("Canvas/Controlls/Next_Turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->active_self(), *w.turn_line != 0);
    if (*w.turn_line) {
        EXPECT_EQ(shown("Canvas/Controlls/Next_Turn/Text"), w.turn_line);
    }
    // The minimap's frame and both lines turn red off the course, and the way back shows.
    for (const char* path : {"Canvas/Controlls/Minimap", "Canvas/Controlls/Target_Distance"}) {
        float red = e->find_path(path)->get_component<engine::ui::Image>()->color.r;
        EXPECT_EQ(red > 0.5f, w.red) << path;
    }
    const CityMinimap::View& corner = m.views[0];
    EXPECT_EQ(corner.way_back->game_object().active_self(),
              w.course == CityMinimap::Course::off_route);
}

const Where kPlaces[] = {
    // 300 m along: the stop 220 m on, the corner 300 m on, too far yet to say.
    Where{"OnTheWay",
          {-450, 0, -150},
          kNorth,
          false,
          CityMinimap::Course::on_route,
          "Stop 220 m",
          "",
          false},
    Where{"TurnAhead",
          {-450, 0, -30},
          kNorth,
          false,
          CityMinimap::Course::on_route,
          "Stop 100 m",
          "Turn right in 180 m",
          false},
    // "Now" when the bus's middle is 10 m short of a right turn's crossing centre, and 3 m
    // short of a left one's (a bus turning left swings in later).
    Where{"TurnRightSoon",
          {-450, 0, 130},
          kNorth,
          true,
          CityMinimap::Course::on_route,
          "",
          "Turn right in 20 m",
          false},
    Where{"TurnNow",
          {-450, 0, 142},
          kNorth,
          true,
          CityMinimap::Course::on_route,
          "",
          "Turn right now",
          false},
    Where{"TurnLeftSoon",
          {-8, 0, 150},
          kEast,
          true,
          CityMinimap::Course::on_route,
          "",
          "Turn left in 10 m",
          false},
    Where{"TurnLeftNow",
          {-1, 0, 150},
          kEast,
          true,
          CityMinimap::Course::on_route,
          "",
          "Turn left now",
          false},
    // Round the corner, along the next street: its turn, left, 450 m on, not yet said.
    Where{"RoundTheCorner",
          {-400, 0, 150},
          kEast,
          true,
          CityMinimap::Course::on_route,
          "",
          "",
          false},
    // Past the corner by 40 m, still heading north: the route is behind.
    Where{"Overshot",
          {-450, 0, 190},
          kNorth,
          true,
          CityMinimap::Course::off_route,
          "Off route",
          "Route: 40 m behind",
          true},
    // A street east of the route, heading north: the route is to the left.
    Where{"StreetBeside",
          {-390, 0, -150},
          kNorth,
          false,
          CityMinimap::Course::off_route,
          "Off route",
          "Route: 60 m left",
          true},
    Where{"StreetBesideSouth",
          {-390, 0, -150},
          kSouth,
          false,
          CityMinimap::Course::off_route,
          "Off route",
          "Route: 60 m right",
          true},
    Where{"WrongWay",
          {-450, 0, -150},
          kSouth,
          false,
          CityMinimap::Course::wrong_way,
          "Wrong way",
          "Turn back",
          true},
};

INSTANTIATE_TEST_SUITE_P(FirstLevel, KeepingToTheRoute, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// In one level the lines follow the bus from place to place, there and back: each place shows
// its own lines whatever the place before showed.
TEST_F(KeepingToTheRoute, TheLinesFollowTheBusFromPlaceToPlace) {
    CityMinimap& m = load(0);
    std::vector<const Where*> places;
    for (const Where& w : kPlaces) places.push_back(&w);
    std::stable_partition(places.begin(), places.end(), [](const Where* w) { return !w->boarded; });
    auto visit = [&](const Where& w) {
        if (w.boarded && m.targets[0].trigger) {
            e->destroy(*m.targets[0].trigger);
            e->run_frames(1);
        }
        bus_on(m, w.at, w.heading);
        e->run_frames(1);
        expect_lines(m, w);
    };
    auto first_boarded =
        std::find_if(places.begin(), places.end(), [](const Where* w) { return w->boarded; });
    for (auto it = places.begin(); it != first_boarded; ++it) visit(**it);
    for (auto it = std::make_reverse_iterator(first_boarded); it != places.rend(); ++it)
        visit(**it);
    for (auto it = first_boarded; it != places.end(); ++it) visit(**it);
    for (auto it = places.rbegin(); *it != *first_boarded && it != places.rend(); ++it) visit(**it);
}

// The bus's mark on both maps is an arrow that turns with the bus on the north-up picture, and
// the way back marks the route's nearest point.
TEST_F(Minimap, TheBusArrowPointsTheWayTheBusFaces) {
    CityMinimap& m = load(0);
    const std::pair<Vec3, engine::ui::Vec2> kFacing[] = {
        {kNorth, {0, 1}}, {kEast, {1, 0}}, {kSouth, {0, -1}}, {{-1, 0, 0}, {-1, 0}}};
    for (const auto& [heading, up] : kFacing) {
        bus_on(m, {-450, 0, 190}, heading);
        for (const CityMinimap::View& v : m.views) {
            Vec3 pointing = v.bus->transform().local_rotation() * Vec3{0, 1, 0};
            EXPECT_NEAR(pointing.x, up.x, 0.01f) << heading.x << " " << heading.z;
            EXPECT_NEAR(pointing.y, up.y, 0.01f) << heading.x << " " << heading.z;
        }
        // The way back is the corner, 40 m south of the bus.
        const CityMinimap::View& panel = m.views[1];
        engine::ui::Vec2 whole = panel.picture->size_delta;
        EXPECT_NEAR(panel.way_back->anchored_position.x, -450 / m.half_size * whole.x / 2, 0.01f);
        EXPECT_NEAR(panel.way_back->anchored_position.y, 150 / m.half_size * whole.y / 2, 0.01f);
        const CityMinimap::View& corner = m.views[0];
        engine::ui::Vec2 size = corner.picture->size_delta;
        EXPECT_NEAR(corner.way_back->anchored_position.x, 0, 0.01f);
        EXPECT_NEAR(corner.way_back->anchored_position.y, -40 / corner.span * size.y / 2, 0.01f);
    }
}

// The longest of the lines fit their boxes and the window at the narrowest and widest shapes.
TEST_F(Minimap, TheWarningLinesFitTheScreen) {
    CityMinimap& m = load(0);
    const std::pair<Vec3, Vec3> kLongest[] = {
        {{-450, 0, -150}, kSouth},  // "Wrong way", "Turn back"
        {{-310, 0, -200}, kSouth},  // "Route: 140 m right"
        {{-310, 0, -200}, kEast},   // "Route: 140 m behind"
        {{-450, 0, -400}, kNorth},  // "Stop 455 m"
        {{-450, 0, -30}, kNorth}};  // "Turn right in 180 m"
    for (const auto& [at, heading] : kLongest)
        for (engine::ui::Vec2 window : {engine::ui::Vec2{1024, 768}, engine::ui::Vec2{2400, 1080},
                                        engine::ui::Vec2{1280, 720}}) {
            bus_on(m, at, heading);
            for (const std::string& fault : layout_check::faults(*e, window, {14}))
                if (fault.find("Target_Distance") != std::string::npos ||
                    fault.find("Next_Turn") != std::string::npos ||
                    fault.find("Minimap") != std::string::npos)
                    ADD_FAILURE() << window.x << "x" << window.y << ": " << fault;
        }
}

// A boarding hands the bus back in drive, whatever the brake did while the passengers got on: a
// brake pressed at the stop and held for a second would otherwise have put it in reverse unseen,
// with the driving screen's gear switch hidden. Whether the boarding runs to its end or is
// skipped.
class BoardingGear : public Minimap, public ::testing::WithParamInterface<bool> {};

TEST_P(BoardingGear, ABoardingEndsInDrive) {
    const bool skipped = GetParam();
    CityMinimap& m = load(2);  // the stop's volume at 420 m
    auto* vehicle = m.bus->get_component<kit::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    vehicle->start_engine();
    auto& input = e->system<engine::Input>();
    bus_at(m, 400);
    GameObject& stop = *m.targets[0].trigger;
    e->send_contact(*m.bus, engine::ContactKind::trigger_enter,
                    engine::Contact{nullptr, &stop, stop.tag()});
    e->run_frames(120);
    GameObject* controls = e->find_path("Canvas/Controlls");
    ASSERT_NE(controls, nullptr);
    ASSERT_FALSE(controls->active_self()) << "the stop did not take the bus";
    input.set_key(engine::Key::s, true);
    e->run_frames(90);
    if (skipped) {
        GameObject* skip = e->find_path("Canvas/Fast_Btn");
        ASSERT_NE(skip, nullptr);
        for (int frame = 0; frame < 60 * 20 && !skip->active_in_hierarchy(); ++frame)
            e->run_frames(1);
        ASSERT_TRUE(skip->active_in_hierarchy()) << "the boarding showed no skip";
        skip->get_component<engine::ui::Button>()->on_click.invoke("test");
        e->run_frames(1);
    }
    input.set_key(engine::Key::s, false);
    for (int frame = 0; frame < 60 * 60 && !controls->active_self(); ++frame) e->run_frames(1);
    ASSERT_TRUE(controls->active_self()) << "the boarding never handed the bus back";
    EXPECT_EQ(vehicle->gear(), kit::Gear::drive);
}

INSTANTIATE_TEST_SUITE_P(City, BoardingGear, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Skipped" : "WaitedOut"; });

}  // namespace
