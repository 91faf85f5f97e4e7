// The world behaviours of the city scene: the speed gauge follows the driven bus, the stopwatch
// counts the level's time, the odometer reports the total on leaving, and the rain level's storm
// flashes its bolt with thunder; the off-road sky drifts with the game's time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/career/Mode1Gameplay.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "game/scenes/city_scene.h"
#include "game/scenes/offroad_scene.h"
#include "game/world/LevelTimer.h"
#include "game/world/Lightning.h"
#include "game/world/SpeedFillUI.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

class CityWorld : public ::testing::Test {
protected:
    CityWorld() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~CityWorld() override { engine::reset_statics(); }

    void load(int level_no) {
        game::PlaySelection::LevelNO = level_no;
        e = std::make_unique<engine::Engine>();
        game::register_city_scene(e->scenes());
        ASSERT_TRUE(e->load_scene(game::scenes::Gameplay));
        e->run_frames(3);
    }
    void seconds(double s) { e->run_frames(int(s * 60 + 0.5)); }

    std::unique_ptr<engine::Engine> e;
};

TEST_F(CityWorld, SpeedGaugeFollowsTheDrivenBusAndTheStopwatchTheLevel) {
    load(2);
    auto* gauge = e->find_object_of_type<game::SpeedFillUI>();
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->carController);
    kit::VehicleController& bus = *gauge->carController;
    EXPECT_TRUE(bus.game_object().active_in_hierarchy());  // the selected bus
    bus.start_engine();
    auto& input = e->system<engine::Input>();
    input.set_gamepad_connected(true);
    input.set_axis(engine::GamepadAxis::right_trigger, 1);
    seconds(6);
    float fill = gauge->speedFillImage->fill_amount();
    EXPECT_GT(bus.speed_kmh(), 20);
    EXPECT_NEAR(fill, bus.speed_kmh() / 200, 0.03f);
    input.set_axis(engine::GamepadAxis::right_trigger, 0);
    input.set_button(engine::GamepadButton::south, true);  // the handbrake: no reversing
    seconds(8);
    EXPECT_LT(gauge->speedFillImage->fill_amount(), 0.02f);

    auto* clock = e->find_object_of_type<game::LevelTimer>();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->timerText);
    EXPECT_EQ(clock->timerText->text, "00:14");
}

TEST_F(CityWorld, OdometerReportsTheBusTotalWhenTheLevelIsLeft) {
    load(2);
    auto& bus = *e->find_object_of_type<game::SpeedFillUI>()->carController;
    bus.start_engine();
    auto& input = e->system<engine::Input>();
    input.set_gamepad_connected(true);
    input.set_axis(engine::GamepadAxis::right_trigger, 1);
    seconds(4);
    e.reset();
    const auto& log = engine::Log::instance();
    std::size_t line = log.find(engine::LogLevel::info, "Total distance travelled:");
    ASSERT_NE(line, engine::Log::npos);
    // Only the driven bus woke and moved: its total is the one reported.
    EXPECT_EQ(log.find(engine::LogLevel::info, "Total distance travelled:", line + 1),
              engine::Log::npos);
    float total =
        std::stof(log.lines()[line].text.substr(std::string("Total distance travelled:").size()));
    EXPECT_GT(total, 5);
}

TEST_F(CityWorld, TheRainLevelsStormFlashesItsBoltAndOnlyThere) {
    load(0);
    EXPECT_EQ(e->find_object_of_type<game::Lightning>(), nullptr);
    load(1);
    auto* storm = e->find_object_of_type<game::Lightning>();
    ASSERT_NE(storm, nullptr);
    ASSERT_EQ(storm->Thunder.size(), 1u);
    EXPECT_GT(storm->Thunder[0].frames(), 0);
    ASSERT_TRUE(storm->lightning);
    EXPECT_FALSE(storm->lightning->active_self());
    bool flashed = false;
    for (int frame = 0; frame < 60 * 35 && !flashed; ++frame) {
        e->frame();
        flashed = storm->lightning->active_self();
    }
    EXPECT_TRUE(flashed);
}

TEST_F(CityWorld, TheOffRoadSkyDriftsWithGameTime) {
    game::PlaySelection::LevelNO = 0;
    e = std::make_unique<engine::Engine>();
    game::register_offroad_scene(e->scenes());
    ASSERT_TRUE(e->load_scene("OffRoad"));
    e->run_frames(3);
    engine::Material* sky = e->system<engine::Renderer>().settings().skybox.get();
    ASSERT_NE(sky, nullptr);
    float before = sky->get_float("_Rotation");
    seconds(10);
    sky = e->system<engine::Renderer>().settings().skybox.get();
    ASSERT_NE(sky, nullptr);
    EXPECT_NEAR(sky->get_float("_Rotation") - before, 12, 0.2f);
}

}  // namespace
