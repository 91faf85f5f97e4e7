// Tests for the analytics start-up components' instance rules: the first FireBaseInitializer is
// `Instance` and keeps its root object through scene loads, a later one leaves `Instance` alone
// and stays in its scene, one under a parent is `Instance` without surviving; the first
// FirebaseAnalyticsHandler is `Instance` and a later one destroys itself (its object stays); a
// restart resets both; and PrintStatus writes only while the debug-logging hook says yes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/debug_logging.h"
#include "kit/analytics/fire_base_initializer.h"
#include "kit/analytics/firebase_analytics_handler.h"

namespace {

using kit::FirebaseAnalyticsHandler;
using kit::FireBaseInitializer;

bool persistent(engine::Engine& e, engine::GameObject& o) {
    const auto& roots = e.persistent_scene().roots();
    return std::find(roots.begin(), roots.end(), &o) != roots.end();
}

class AnalyticsInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::reset_statics();
        engine::Log::instance().clear();
        auto services = [](engine::Engine& e) {
            engine::GameObject& o = e.create_object("Services");
            o.add_component<FireBaseInitializer>();
            o.add_component<FirebaseAnalyticsHandler>();
        };
        engine.scenes().add({"Start"}, 0, services);
        engine.scenes().add({"Menu"}, 1, services);
        engine.scenes().add({"Empty"}, 2, [](engine::Engine&) {});
    }
    void TearDown() override { engine::reset_statics(); }

    void load(const char* scene) {
        engine.load_scene(scene);
        engine.run_frames(2);
    }

    engine::Engine engine;
};

TEST_F(AnalyticsInstanceTest, TheFirstOfEachBecomesInstanceAndSurvivesSceneLoads) {
    load("Start");
    FireBaseInitializer* initializer = FireBaseInitializer::Instance.get().get();
    FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.get().get();
    ASSERT_NE(initializer, nullptr);
    ASSERT_NE(handler, nullptr);
    engine::GameObject& first = initializer->game_object();
    EXPECT_TRUE(persistent(engine, first));
    EXPECT_NE(engine.find_system<kit::Analytics>(), nullptr);

    load("Menu");
    EXPECT_EQ(FireBaseInitializer::Instance.get(), initializer);
    EXPECT_EQ(FirebaseAnalyticsHandler::Instance.get(), handler);
    // The menu's own pair: the initializer stays in its scene, the handler is gone.
    engine::GameObject* second = nullptr;
    for (engine::GameObject* root : engine.active_scene().roots())
        if (root->name() == "Services") second = root;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, &first);
    EXPECT_NE(second->get_component<FireBaseInitializer>(), nullptr);
    EXPECT_EQ(second->get_component<FirebaseAnalyticsHandler>(), nullptr);
    EXPECT_TRUE(second->alive());

    load("Empty");
    EXPECT_EQ(FireBaseInitializer::Instance.get(), initializer);
    EXPECT_EQ(engine.persistent_scene().roots(), std::vector<engine::GameObject*>{&first});
}

TEST_F(AnalyticsInstanceTest, AnInitializerUnderAParentIsInstanceButStaysWithItsScene) {
    engine.scenes().add({"Nested"}, 3, [](engine::Engine& e) {
        engine::GameObject& root = e.create_object("Root");
        e.create_object("Analytics", &root).add_component<FireBaseInitializer>();
    });
    load("Nested");
    ASSERT_TRUE(FireBaseInitializer::Instance.get());
    EXPECT_TRUE(engine.persistent_scene().roots().empty());
    load("Empty");
    EXPECT_FALSE(FireBaseInitializer::Instance.get());
    load("Start");  // the instance is gone, so a new one takes its place
    EXPECT_TRUE(FireBaseInitializer::Instance.get());
}

TEST_F(AnalyticsInstanceTest, ARestartForgetsBothInstances) {
    load("Start");
    engine::reset_statics();
    EXPECT_FALSE(FireBaseInitializer::Instance.get());
    EXPECT_FALSE(FirebaseAnalyticsHandler::Instance.get());
}

TEST_F(AnalyticsInstanceTest, PrintStatusWritesOnlyWhileDebugLoggingIsOn) {
    load("Start");
    FirebaseAnalyticsHandler& handler = *FirebaseAnalyticsHandler::Instance.get();
    bool debug_mode = false;
    handler.PrintStatus("no hook");
    kit::debug_logging_enabled = std::function<bool()>([&] { return debug_mode; });
    handler.PrintStatus("debug off");
    debug_mode = true;
    handler.PrintStatus("debug on");
    engine::reset_statics();
    handler.PrintStatus("after restart");
    const auto& lines = engine::Log::instance().lines();
    auto written = [&](const char* text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const engine::LogLine& l) { return l.text == text; });
    };
    EXPECT_FALSE(written("no hook"));
    EXPECT_FALSE(written("debug off"));
    EXPECT_TRUE(written("debug on"));
    EXPECT_FALSE(written("after restart"));
}

}  // namespace
