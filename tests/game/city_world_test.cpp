// The world behaviours of the city scene: the speed gauge follows the driven bus, the stopwatch
// counts the level's time, the odometer reports the total on leaving, and the rain level's storm
// flashes its bolt with thunder, its street lamps fading as the bus drives away and one of them
// flickering; the off-road sky drifts with the game's time.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/light_glow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "game/offroad/scene/offroad_scene.h"
#include "game/world/LevelTimer.h"
#include "game/world/LightAnimation.h"
#include "game/world/LightLOD.h"
#include "game/world/Lightning.h"
#include "game/world/SpeedFillUI.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

// Each test loads its own level and steps the engine by hand. The chosen level and bus are static
// selections and the log is one shared instance, so the constructor resets both before a test
// begins.
class CityWorld : public ::testing::Test {
protected:
    CityWorld() {
        engine::reset_statics();
        // The odometer test takes the first matching line and demands that no second one follows.
        // The engine member is destroyed after the destructor's body, so lines logged then are
        // still there until this clears them for the next test.
        engine::Log::instance().clear();
    }
    ~CityWorld() override { engine::reset_statics(); }

    // The level number has to be set before the scene loads. A second call in one test replaces
    // the engine, so pointers found through the earlier one must not be used afterwards.
    // ASSERT_TRUE needs a function returning void, hence no result.
    void load(int level_no) {
        game::PlaySelection::LevelNO = level_no;
        e = std::make_unique<engine::Engine>();
        game::register_city_scene(e->scenes());
        ASSERT_TRUE(e->load_scene(game::scenes::Gameplay));
        e->run_frames(3);
    }
    // Counts 60 frames to a second. Adding 0.5 before the cut to int rounds to the nearest frame:
    // 12.5 s gives 750.5, so 750 frames.
    void seconds(double s) { e->run_frames(int(s * 60 + 0.5)); }

    std::unique_ptr<engine::Engine> e;
};

TEST_F(CityWorld, SpeedGaugeFollowsTheDrivenBusAndTheStopwatchTheLevel) {
    load(2);
    auto* gauge = e->find_object_of_type<game::SpeedFillUI>();
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->carController);
    // Taken from the gauge, so the bus driven here is the one the gauge reads.
    kit::VehicleController& bus = *gauge->carController;
    EXPECT_TRUE(bus.game_object().active_in_hierarchy());  // the selected bus
    bus.start_engine();
    auto& input = e->system<engine::Input>();
    input.set_gamepad_connected(true);
    input.set_axis(engine::GamepadAxis::right_trigger, 1);
    seconds(6);
    float fill = gauge->speedFillImage->fill_amount();
    EXPECT_GT(bus.speed_kmh(), 20);
    // A full gauge stands for 200 km/h: 50 km/h fills 0.25. The tolerance of 0.03 allows 6 km/h.
    EXPECT_NEAR(fill, bus.speed_kmh() / 200, 0.03f);
    ASSERT_TRUE(gauge->speedText);
    EXPECT_EQ(gauge->speedText->text, std::to_string(std::lround(bus.speed_kmh())));
    input.set_axis(engine::GamepadAxis::right_trigger, 0);
    input.set_button(engine::GamepadButton::south, true);  // the handbrake: no reversing
    seconds(8);
    // On the same scale 0.02 is 4 km/h, so the bus has to be all but stopped.
    EXPECT_LT(gauge->speedFillImage->fill_amount(), 0.02f);

    auto* clock = e->find_object_of_type<game::LevelTimer>();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->timerText);
    // 6 s and 8 s of driving plus the three frames run by load make 14.05 s, which reads as 14.
    // Changing either run above changes this text.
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
    // The screen's odometer: the whole metres driven so far.
    engine::GameObject* shown = e->find_path("Canvas/Controlls/Odometer/Distance_Text");
    ASSERT_NE(shown, nullptr);
    // Copied as a string, because the text component goes away with the engine below.
    std::string odometer = shown->get_component<engine::ui::Text>()->text;
    // Destroying the engine is how the level is left here, and the total is logged as it goes. The
    // bus, the input and the shown object are gone after this; the log is not part of the engine
    // and can still be read.
    e.reset();
    const auto& log = engine::Log::instance();
    std::size_t line = log.find(engine::LogLevel::info, "Total distance travelled:");
    ASSERT_NE(line, engine::Log::npos);
    // Only the driven bus woke and moved: its total is the one reported.
    EXPECT_EQ(log.find(engine::LogLevel::info, "Total distance travelled:", line + 1),
              engine::Log::npos);
    // Parses what follows the label. stof skips leading spaces and stops at the first character
    // that is not part of the number.
    float total =
        std::stof(log.lines()[line].text.substr(std::string("Total distance travelled:").size()));
    // Without this, a bus that never moved could pass with a total of 0 and "0 m".
    EXPECT_GT(total, 5);
    // The cast drops the fraction, so a total of 23.7 must have been shown as "23 m".
    EXPECT_EQ(odometer, std::to_string(int(total)) + " m");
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
    // Looks after every frame, so even a flash of a single frame is caught, and gives up after 35
    // s of game time.
    for (int frame = 0; frame < 60 * 35 && !flashed; ++frame) {
        e->frame();
        flashed = storm->lightning->active_self();
    }
    EXPECT_TRUE(flashed);
}

// The rain level's street lamps: each lamp's light and glass, and the lamp the bus drives away
// from, which fades to dark at 50 m; with another bus selected the lamps follow that bus.
TEST_F(CityWorld, StreetLampsFadeAsTheSelectedBusDrivesAway) {
    load(0);
    EXPECT_EQ(e->find_object_of_type<game::LightLOD>(), nullptr) << "lamps lit in daylight";
    for (int bus_index : {0, 2}) {
        SCOPED_TRACE(bus_index);
        // The reset comes before the selection is written, so each pass starts from fresh statics
        // with only its own bus chosen.
        engine::reset_statics();
        game::PlaySelection::_index = bus_index;
        load(1);
        std::vector<game::LightLOD*> lamps;
        e->for_each_object([&](engine::GameObject& o) {
            if (auto* lod = o.get_component<game::LightLOD>(); lod && o.active_in_hierarchy())
                lamps.push_back(lod);
        });
        ASSERT_GT(lamps.size(), 20u);
        seconds(12.5);  // the level's opening cutscene
        auto* gauge = e->find_object_of_type<game::SpeedFillUI>();
        ASSERT_TRUE(gauge && gauge->carController);
        kit::VehicleController& bus = *gauge->carController;
        // Each lamp holds a list of targets indexed like the bus selection, so the entry for this
        // index must be the very bus the gauge follows.
        ASSERT_EQ(&bus.game_object(), lamps[0]->target.at(std::size_t(bus_index)).get());
        auto gap = [&](const game::LightLOD& lamp) {
            return engine::distance(lamp.transform().position(), bus.transform().position());
        };
        auto intensity = [](const game::LightLOD& lamp) {
            return lamp.game_object().get_component<engine::Light>()->intensity;
        };
        // The light sits on the lamp's own object, the glow with its glass on the parent.
        auto glass = [](const game::LightLOD& lamp) {
            auto* glow =
                lamp.transform().parent()->game_object().get_component<engine::LightGlow>();
            return glow->glass->emission;
        };
        game::LightLOD* near = *std::min_element(
            lamps.begin(), lamps.end(), [&](auto* a, auto* b) { return gap(*a) < gap(*b); });
        ASSERT_LT(gap(*near), 40);
        EXPECT_GT(intensity(*near), 0.8f);
        EXPECT_GT(glass(*near), 0.25f);

        bus.start_engine();
        auto& input = e->system<engine::Input>();
        input.set_gamepad_connected(true);
        input.set_axis(engine::GamepadAxis::right_trigger, 1);
        // The farthest gap sampled so far and the intensity measured there; each later sample is
        // compared with this pair.
        float farthest = gap(*near), dimmest = intensity(*near);
        for (int frame = 0; frame < 60 * 40 && gap(*near) < 52; ++frame) {
            e->frame();
            // Samples only once the gap has grown by more than half a metre, so frames in which
            // the bus barely moves or comes nearer are not expected to be dimmer.
            if (gap(*near) > farthest + 0.5f) {
                // Once a sample is 0 nothing can be strictly dimmer, so from then on the lamp must
                // simply stay dark.
                if (dimmest > 0)
                    EXPECT_LT(intensity(*near), dimmest)
                        << "not dimmer farther away, at " << gap(*near);
                else
                    EXPECT_EQ(intensity(*near), 0) << "lit again, at " << gap(*near);
                farthest = gap(*near);
                dimmest = intensity(*near);
            }
        }
        // The loop also ends when its 40 s run out, and the checks for darkness below mean
        // something only if the bus got far enough.
        ASSERT_GE(gap(*near), 50) << "the bus did not get away";
        EXPECT_EQ(intensity(*near), 0);
        EXPECT_NEAR(glass(*near), 0.1f, 1e-5f) << "the glass still glows";
        // Every lamp: dark from 50 m on, lit nearer.
        for (game::LightLOD* lamp : lamps) {
            if (gap(*lamp) >= 50) {
                EXPECT_EQ(intensity(*lamp), 0);
            } else if (gap(*lamp) < 45) {
                EXPECT_GT(intensity(*lamp), 0);
            }
        }
        input.set_axis(engine::GamepadAxis::right_trigger, 0);
    }
}

// The faulty lamp on the rain level's route flickers on its curve, over and over: it goes dark
// and comes back bright in every 4 s, and so does its glass.
TEST_F(CityWorld, TheFaultyLampFlickersOverAndOver) {
    load(1);
    auto* flicker = e->find_object_of_type<game::LightAnimation>();
    ASSERT_NE(flicker, nullptr);
    EXPECT_TRUE(flicker->m_LoopAnimation);
    auto& light = *flicker->game_object().get_component<engine::Light>();
    auto* glow = flicker->transform().parent()->game_object().get_component<engine::LightGlow>();
    ASSERT_NE(glow, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The starting values lie outside the expected range, so the first frame replaces them
        // all.
        float low = 1e9f, high = -1, low_glass = 1e9f, high_glass = -1;
        // 242 frames, two more than 4 s, so each round covers a whole cycle wherever in the curve
        // it begins.
        for (int frame = 0; frame < 4 * 60 + 2; ++frame) {
            e->frame();
            low = std::min(low, light.intensity);
            high = std::max(high, light.intensity);
            low_glass = std::min(low_glass, glow->glass->emission);
            high_glass = std::max(high_glass, glow->glass->emission);
        }
        EXPECT_EQ(low, 0);
        EXPECT_NEAR(high, 3, 0.01f);
        // The glass keeps a faint emission when its light is out, 0.1 in the lamp test above, so
        // the limit lies just over that instead of at 0.
        EXPECT_LT(low_glass, 0.15f);
        EXPECT_GT(high_glass, 0.99f);
    }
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
    // Fetched again, so the second reading comes from the material in use after the run.
    sky = e->system<engine::Renderer>().settings().skybox.get();
    ASSERT_NE(sky, nullptr);
    // 12 in 10 s is a drift of 1.2 a second, or 0.02 a frame, so the tolerance is worth ten
    // frames.
    EXPECT_NEAR(sky->get_float("_Rotation") - before, 12, 0.2f);
}

}  // namespace
