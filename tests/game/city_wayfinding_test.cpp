// Finding the way in a city level: the arrows on the road before each turn of a route (in the
// bus's lane, bent the way the route turns), and the minimap's next target and distance to it as
// the bus drives on, the stop giving way to the toll plaza and the drop-off, and the map panel
// marking the bus and every target not yet reached.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_minimap.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"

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
TEST_P(RoadArrows, ThreeBeforeEachTurnInTheBusLaneBentTheWayItTurns) {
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
        EXPECT_GT(arrows.back().pose.position.z, 270);
    }
}

INSTANTIATE_TEST_SUITE_P(
    City, RoadArrows,
    ::testing::Values(
        Turn{"Right", {{0, 0, 0}, {0, 0, 300}, {200, 0, 300}}, 3, RoadArrow::right},
        Turn{"Left", {{0, 0, 0}, {0, 0, 300}, {-200, 0, 300}}, 3, RoadArrow::left},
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
    // The bus stands at that distance along the level's route, and a frame runs.
    void bus_at(CityMinimap& m, float along) {
        Vec3 p = m.route[0];
        float left = along;
        for (std::size_t i = 0; i + 1 < m.route.size(); ++i) {
            float length = (m.route[i + 1] - m.route[i]).length();
            if (left <= length) {
                p = m.route[i] + (m.route[i + 1] - m.route[i]) * (left / length);
                break;
            }
            left -= length;
            p = m.route[i + 1];
        }
        m.bus->get_component<engine::Rigidbody>()->place(p + Vec3{0, 1, 0}, {});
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

// The corner minimap marks the next target only; the map panel every target not yet reached,
// and both put the bus's mark where the bus is on the city's picture.
TEST_F(Minimap, BothMapsMarkTheBusAndTheTargets) {
    CityMinimap& m = load(1);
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
    e->destroy(*m.targets[0].trigger);
    e->run_frames(2);
    EXPECT_FALSE(shows(panel, 0));
    EXPECT_TRUE(shows(corner, 1));

    Vec3 at = m.bus->transform().position();
    for (const CityMinimap::View* v : {&corner, &panel}) {
        engine::ui::Vec2 size = v->picture->size_delta;
        engine::ui::Vec2 mark = v->bus->anchored_position;
        EXPECT_NEAR(mark.x, at.x / m.half_size * size.x / 2, 0.01f);
        EXPECT_NEAR(mark.y, at.z / m.half_size * size.y / 2, 0.01f);
    }
    GameObject* here = e->find_path("Canvas/Large_Map/Picture/Bus/Name");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->get_component<engine::ui::Text>()->text, "You are here");
}

}  // namespace
