// Tests for the ad facade and unit manager as the start-up scene builds them: a second facade
// removes itself and the first keeps serving; the first loads are asked for one by one, 2 s of
// real time apart, also while game time is paused; a content file with a fault gives a manager
// with no units whose requests take their "no unit" paths.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/ads/AdsController.h"
#include "game/ads/scene/ad_services.h"
#include "kit/adservice/ad_service.h"

namespace {

namespace fs = std::filesystem;
using kit::ads::AdFormat;

struct AdsFixture : ::testing::Test {
    fs::path content;
    std::unique_ptr<engine::Engine> e;

    void SetUp() override {
        engine::reset_statics();
        content = fs::temp_directory_path() /
                  ("ads-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        e = std::make_unique<engine::Engine>();
        e->system<kit::ads::AdService>().consent().store_choice(true);
    }
    void TearDown() override {
        e.reset();
        engine::reset_statics();
        fs::remove(content);
    }
    // The shipped content with `units` in place of its unit lists.
    void write_content(const std::string& units) {
        std::ifstream in(game::ads_content_file());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto a = text.find("\"units\"");
        auto b = text.find("\"share_url\"");
        std::ofstream(content) << text.substr(0, a) << "\"units\": " << units << ",\n  "
                               << text.substr(b);
    }
    // A scene holding one service object, loaded and started.
    void load_services(const std::string& scene) {
        e->scenes().add({scene}, -1, [this](engine::Engine& engine) {
            game::add_ad_services(engine, engine.create_object("Services"), content);
        });
        e->load_scene(scene);
        e->run_frames(2);
    }
    int loads(AdFormat f) { return e->system<kit::ads::AdService>().loads_requested(f); }
};

TEST_F(AdsFixture, ASecondFacadeRemovesItselfAndTheFirstKeepsServing) {
    write_content(R"({"interstitial": [{"android": "i", "ios": ""}]})");
    load_services("First");
    game::AdsController* first = game::AdsController::Instance.get().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(game::AdFacade::Instance.get(), first);
    load_services("Second");
    EXPECT_EQ(game::AdsController::Instance.get().get(), first);
    EXPECT_EQ(game::AdFacade::Instance.get(), first);
    int facades = 0;
    e->for_each_object([&](engine::GameObject& o) {
        if (o.get_component<game::AdsController>()) ++facades;
    });
    EXPECT_EQ(facades, 1);
    e->run_frames(120);
    EXPECT_TRUE(game::AdmobManager::present(first->_admobManager->_interstitialAd, 0));
}

TEST_F(AdsFixture, FirstLoadsComeTwoRealSecondsApartWhilePaused) {
    write_content(R"({"interstitial": [{"android": "i0", "ios": ""}, {"android": "i1", "ios": ""},
                      {"android": "i2", "ios": ""}],
                      "rewarded": [{"android": "r", "ios": ""}],
                      "rewardedinterstitial": [{"android": "ri", "ios": ""}]})");
    e->time().set_time_scale(0);
    load_services("Services");
    // Initialisation answers after 0.2 s; the requests then follow 2 s apart.
    e->run_frames(13);
    int first = e->time().frame_count();
    EXPECT_EQ(loads(AdFormat::interstitial), 1);
    struct Step {
        int after_seconds;
        int interstitials, rewarded, rewarded_interstitials;
    };
    for (Step s : {Step{2, 2, 0, 0}, Step{4, 3, 0, 0}, Step{6, 3, 1, 0}, Step{8, 3, 1, 1},
                   Step{10, 3, 1, 1}}) {
        e->run_frames(first + s.after_seconds * 60 - int(e->time().frame_count()) + 1);
        EXPECT_EQ(loads(AdFormat::interstitial), s.interstitials) << s.after_seconds;
        EXPECT_EQ(loads(AdFormat::rewarded), s.rewarded) << s.after_seconds;
        EXPECT_EQ(loads(AdFormat::rewarded_interstitial), s.rewarded_interstitials)
            << s.after_seconds;
    }
}

TEST_F(AdsFixture, AFaultyContentFileGivesAManagerWithNoUnits) {
    std::ofstream(content) << R"({"facade": {"TestMode": "yes"}})";
    engine::Log::instance().clear();
    load_services("Services");
    EXPECT_NE(engine::Log::instance().find("content: ", 0), engine::Log::npos);
    game::AdsController& facade = *game::AdsController::Instance.get();
    EXPECT_TRUE(facade._admobManager->_InterstitialAdUnit.empty());
    // Every request takes its "no unit" path and nothing fails.
    facade.ShowInterstitialAd_Admob(0);
    facade.ShowBannerAd_Admob(0);
    bool failed = false;
    facade.ShowRewardedAd_Admob(0, {}, [&] { failed = true; });
    e->run_frames(60);
    EXPECT_FALSE(failed) << "no rewarded unit: the null text, no failure callback";
    EXPECT_EQ(e->system<kit::ads::AdService>().overlay_ad(), nullptr);
    EXPECT_EQ(engine::Log::instance().find("missing reference", 0), engine::Log::npos);
}

}  // namespace
