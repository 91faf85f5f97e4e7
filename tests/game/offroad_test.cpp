// The off-road controller's timed sequences and lighting rows that scenarios cannot see: the lamp
// strips' blinking and its chains, the fog colours and intensities of each row, and the two
// sequences only scene events start (the alternative level-2 intro and the way back to the
// level selection).
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/core/play_selection.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/scene/offroad_scene.h"

namespace {

using game::Gameplay;

class OffRoadController : public ::testing::Test {
protected:
    OffRoadController() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~OffRoadController() override { engine::reset_statics(); }

    Gameplay& load(int level_no, int ram_mb = 4096) {
        game::PlaySelection::LevelNO = level_no;
        engine::EngineConfig config;
        config.device.ram_mb = ram_mb;
        e = std::make_unique<engine::Engine>(std::move(config));
        game::register_offroad_scene(e->scenes());
        EXPECT_TRUE(e->load_scene("OffRoad"));
        e->run_frames(3);  // the load and the starts
        auto* g = e->find_object_of_type<Gameplay>();
        if (!g) throw std::runtime_error("no controller");
        return *g;
    }
    void seconds(double s) { e->run_frames(int(s * 60 + 0.5)); }
    engine::RenderSettings& settings() { return e->system<engine::Renderer>().settings(); }

    std::unique_ptr<engine::Engine> e;
};

// The strips are lit, go dark 0.3 s after each start and light again 0.3 s later, for as long
// as the scene lives; another start adds one more chain.
TEST_F(OffRoadController, EmissionBlinksEveryPointSixSecondsAndEachStartAddsAChain) {
    Gameplay& g = load(1);
    auto lit = [&] {
        EXPECT_EQ(g.light_strip->is_keyword_enabled("_EMISSION"),
                  g.light_strip1->is_keyword_enabled("_EMISSION"));
        return g.light_strip->is_keyword_enabled("_EMISSION");
    };
    EXPECT_TRUE(lit());
    seconds(0.25);
    EXPECT_TRUE(lit());
    seconds(0.1);  // 0.35 s
    EXPECT_FALSE(lit());
    seconds(0.3);  // 0.65 s
    EXPECT_TRUE(lit());
    seconds(0.3);  // 0.95 s
    EXPECT_FALSE(lit());
    seconds(6);
    const std::size_t running = e->scheduler().count();
    seconds(3);
    EXPECT_EQ(e->scheduler().count(), running);
    g.start_sequence("Emission");
    seconds(3);
    EXPECT_EQ(e->scheduler().count(), running + 1);
}

// The fog colour, ambient intensity and sun intensity of each row; a blank cell keeps what the
// scene authored.
TEST_F(OffRoadController, EachRowSetsItsFogColourAndIntensities) {
    struct Row {
        std::optional<float> fog_grey;  // fog colour (g, g, g, 1)
        float ambient_intensity, sun_intensity;
    };
    const engine::Color kAuthoredFog{0.7f, 0.72f, 0.75f, 1};
    const std::array<Row, 10> kRows = {{{67 / 255.0f, 1, 1},
                                        {29 / 255.0f, 1, 0.8f},
                                        {91 / 255.0f, 1, 1},
                                        {std::nullopt, 1, 1},
                                        {std::nullopt, 1, 1},
                                        {std::nullopt, 1, 1},
                                        {43 / 255.0f, 1, 1},
                                        {std::nullopt, 1, 1},
                                        {std::nullopt, 1, 1},
                                        {29 / 255.0f, 1, 1}}};
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE("LevelNO " + std::to_string(n));
        Gameplay& g = load(n);
        const engine::RenderSettings& rs = settings();
        engine::Color want =
            kRows[std::size_t(n)].fog_grey
                ? engine::Color{*kRows[std::size_t(n)].fog_grey, *kRows[std::size_t(n)].fog_grey,
                                *kRows[std::size_t(n)].fog_grey, 1}
                : kAuthoredFog;
        EXPECT_NEAR(rs.fog_color.r, want.r, 1e-4);
        EXPECT_NEAR(rs.fog_color.g, want.g, 1e-4);
        EXPECT_NEAR(rs.fog_color.b, want.b, 1e-4);
        EXPECT_FLOAT_EQ(rs.ambient_intensity, kRows[std::size_t(n)].ambient_intensity);
        EXPECT_FLOAT_EQ(g.lit->intensity, kRows[std::size_t(n)].sun_intensity);
    }
}

TEST_F(OffRoadController, TheAlternativeLevel2IntroCutsTwiceAndEndsInTheDrivingView) {
    Gameplay& g = load(1);
    g.rcccam->set_active(false);
    g.Instruct_pannel[1]->set_active(false);
    g.start_sequence("startL2");
    EXPECT_TRUE(g.camL2[0]->active_self());
    EXPECT_TRUE(g.sceneL2[0]->active_self());
    seconds(13.1);
    EXPECT_TRUE(g.blackpannel->active_self());
    seconds(2);
    EXPECT_FALSE(g.blackpannel->active_self());
    EXPECT_FALSE(g.camL2[0]->active_self());
    EXPECT_TRUE(g.camL2[1]->active_self());
    EXPECT_TRUE(g.sceneL2[1]->active_self());
    EXPECT_FALSE(g.sceneL2[0]->active_self());
    seconds(10);
    EXPECT_TRUE(g.blackpannel->active_self());
    EXPECT_FALSE(g.rcccam->active_self());
    seconds(2);
    EXPECT_FALSE(g.blackpannel->active_self());
    EXPECT_FALSE(g.sceneL2[1]->active_self());
    EXPECT_FALSE(g.camL2[1]->active_self());
    EXPECT_TRUE(g.rcccam->active_self());
    EXPECT_TRUE(g.Instruct_pannel[1]->active_self());
}

// The level selection is not in this build: the load it asks for after 0.3 s is refused.
TEST_F(OffRoadController, GoMainMenuAsksForTheLevelSelectionAfterAThirdOfASecond) {
    Gameplay& g = load(3);
    engine::Log::instance().clear();
    g.start_sequence("gomainmuenu");
    seconds(0.25);
    EXPECT_TRUE(engine::Log::instance().lines().empty());
    seconds(0.1);
    ASSERT_FALSE(engine::Log::instance().lines().empty());
    EXPECT_NE(engine::Log::instance().lines().back().text.find("LevelSellection"),
              std::string::npos);
}

}  // namespace
