// The front end's rules that a scenario cannot pin exactly: the swipe's easing onto a page from
// any release point (exactly half-way matches no page), views of one page, the page buttons; the
// profile manager's first-run flag surviving a crash right after the save; and the front end's
// settings file read strictly, a faulty part falling back alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/common/ui_theme.h"
#include "game/core/saved_keys.h"
#include "game/frontend/Profile_Manager.h"
#include "game/frontend/scene/frontend_content.h"
#include "game/frontend/swipe.h"

namespace {

using engine::GameObject;

std::size_t warnings_with(std::string_view text) {
    std::size_t n = 0;
    for (const engine::LogLine& l : engine::Log::instance().lines())
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

class Swipe : public ::testing::Test {
protected:
    Swipe() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~Swipe() override { engine::reset_statics(); }

    // A view of `pages` pages with one marker each; the swipe behaviour on the pages' parent.
    game::swipe& build(int pages) {
        const engine::ui::UiMaker ui = game::ui_maker(e);
        GameObject& canvas = ui.canvas("Canvas").game_object();
        GameObject& content = ui.element("Pages", canvas, {0, 0}, {1000, 400});
        GameObject& markers = ui.element("Markers", canvas, {0, -300}, {900, 80});
        for (int i = 0; i < pages; ++i) {
            ui.element("Page" + std::to_string(i), content, {0, 0}, {1000, 400});
            ui.element("Marker" + std::to_string(i), markers, {0, 0}, {60, 60})
                .add_component<engine::ui::Image>();
        }
        GameObject& bar_object = ui.element("Scrollbar", canvas, {0, 0}, {1000, 20});
        bar = &bar_object.add_component<engine::ui::Scrollbar>();
        auto& s = content.add_component<game::swipe>();
        s.colors = {{0.5f, 0.5f, 0.5f, 1}, {1, 0.8f, 0.2f, 1}};
        s.scrollbar = &bar_object;
        s.imageContent = &markers;
        return s;
    }

    engine::Engine e;
    engine::ui::Scrollbar* bar = nullptr;
};

struct Release {
    const char* name;
    float at;       // the scrollbar value where the drag let go
    float settles;  // where the view is a second later
};

class SwipeRelease : public Swipe, public ::testing::WithParamInterface<Release> {};

// Ten pages: 1/9 apart. A release eases onto the page within half a page of it.
TEST_P(SwipeRelease, EasesOntoThePageWithinHalfAPageOrStays) {
    game::swipe& s = build(10);
    const float d = 1.0f / 9;
    float at = GetParam().at < 0 ? d / 2 : GetParam().at;  // -1: exactly half-way
    bar->set_value(at);
    s.scroll_pos = at;
    e.run_frames(60);
    float want = GetParam().settles < 0 ? d / 2 : GetParam().settles;
    EXPECT_NEAR(bar->value(), want, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Frontend, SwipeRelease,
                         ::testing::Values(Release{"FirstPage", 0.02f, 0},
                                           Release{"JustPastTheFirstHalf", 0.06f, 1.0f / 9},
                                           Release{"ExactlyHalfWayStays", -1, -1},
                                           Release{"NearTheMiddle", 0.47f, 4.0f / 9},
                                           Release{"LastPage", 0.97f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Swipe, TheSelectedPageAndMarkerGrowAndTheMarkerTakesTheSelectedColour) {
    game::swipe& s = build(3);
    bar->set_value(0.5f);
    s.scroll_pos = 0.5f;
    e.run_frames(120);
    GameObject& markers = *s.imageContent;
    EXPECT_NEAR(markers.transform().child(1).local_scale().x, 1.2f, 0.01f);
    EXPECT_NEAR(markers.transform().child(0).local_scale().x, 0.8f, 0.01f);
    EXPECT_NEAR(s.transform().child(1).local_scale().y, 1.0f, 0.01f);
    EXPECT_NEAR(s.transform().child(2).local_scale().y, 0.8f, 0.01f);
    EXPECT_EQ(s.transform().child(1).local_scale().z, 0);
    auto colour = [&](std::size_t i) {
        return markers.transform().child(i).game_object().get_component<engine::ui::Image>()->color;
    };
    EXPECT_EQ(colour(1).b, 0.2f);
    EXPECT_EQ(colour(0).b, 0.5f);
    EXPECT_GT(warnings_with("Current Selected Level1"), 0u);
    EXPECT_EQ(warnings_with("Current Selected Level0"), 0u);
}

// One page (or none) has no distance between pages: nothing pages, nothing is logged.
TEST_F(Swipe, FewerThanTwoPagesSkipsThePaging) {
    for (int pages : {0, 1}) {
        engine::Log::instance().clear();
        game::swipe& s = build(pages);
        bar->set_value(0.3f);
        e.run_frames(10);
        EXPECT_EQ(bar->value(), 0.3f) << pages;
        EXPECT_TRUE(s.pos.empty()) << pages;
        EXPECT_EQ(warnings_with("Current Selected Level"), 0u) << pages;
        EXPECT_EQ(warnings_with("error"), 0u) << pages;
        e.destroy(*e.find("Canvas"));
        e.run_frames(1);
    }
}

TEST_F(Swipe, APageButtonScrollsToItsPageWithinASecondAndGivesUpItsName) {
    game::swipe& s = build(5);
    e.run_frames(2);
    GameObject& fourth = s.imageContent->transform().child(3).game_object();
    s.WhichBtnClicked(&fourth);
    EXPECT_EQ(s.btnNumber, 3);
    EXPECT_TRUE(s.runIt);
    EXPECT_FLOAT_EQ(s.scroll_pos, 0.75f);
    e.run_frames(1);
    EXPECT_EQ(fourth.name(), ".");
    e.run_frames(60);
    EXPECT_FALSE(s.runIt);
    EXPECT_NEAR(bar->value(), 0.75f, 0.002f);
    // The next press finds its own button, not the one pressed before.
    GameObject& second = s.imageContent->transform().child(1).game_object();
    s.WhichBtnClicked(&second);
    EXPECT_EQ(s.btnNumber, 1);
}

// "Once" reaches the file with its own flush: a crash right after the save keeps the profile.
TEST(ProfileManager, TheFirstRunFlagIsOnDiskRightAfterTheSave) {
    engine::reset_statics();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("busgame_profile_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        engine::EngineConfig config;
        config.store_file = dir / "store.db";
        engine::Engine e(std::move(config));
        auto& m = e.create_object("Profile_Manager").add_component<game::Profile_Manager>();
        m.selectedAvatarIndex = 3;
        m.SavePlayerInfo();
        // The engine goes without a quit: nothing else flushes.
        engine::Store on_disk(dir / "store.db");
        EXPECT_EQ(on_disk.get_int(game::keys::Once), 1);
        EXPECT_EQ(on_disk.get_int(game::keys::PlayerAvatar), 3);
        EXPECT_TRUE(on_disk.has(game::keys::PlayerName));
    }
    std::filesystem::remove_all(dir);
    engine::reset_statics();
}

struct Faulty {
    const char* name;
    const char* json;
    const char* fault;  // in the one error line
};

class FrontendContent : public ::testing::TestWithParam<Faulty> {};

constexpr const char* kLinks =
    R"("links": {"store_page": "https://a.example/s", "developer_page": "https://a.example/d",
       "cross_promotion": "https://a.example/c", "privacy_policy": "https://a.example/p"})";
constexpr const char* kPromotions =
    R"("promotions": ["https://p.example/1", "https://p.example/2", "https://p.example/3",
       "https://p.example/4", "https://p.example/5"])";

std::string prices(const char* second) {
    return R"("bus_prices": [0, )" + std::string(second) + ", 300, 400]";
}

TEST(FrontendContentFile, TheShippedFileReadsWithoutFaults) {
    engine::Log::instance().clear();
    game::frontend::FrontendContent c =
        game::frontend::load_frontend_content(game::frontend::frontend_content_file());
    EXPECT_EQ(warnings_with("content:"), 0u);
    EXPECT_EQ(c.bus_prices[0], 0);
    EXPECT_GT(c.bus_prices[3], c.bus_prices[1]);
    EXPECT_FALSE(c.links.privacy_policy.empty());
    for (const std::string& page : c.promotions) EXPECT_FALSE(page.empty());
}

TEST_P(FrontendContent, IsOneErrorLineAndKeepsTheSoundParts) {
    engine::Log::instance().clear();
    game::frontend::FrontendContent c =
        game::frontend::parse_frontend_content(GetParam().json, "f");
    std::size_t errors = 0;
    for (const engine::LogLine& l : engine::Log::instance().lines())
        if (l.text.rfind("content: f:", 0) == 0) {
            ++errors;
            EXPECT_NE(l.text.find(GetParam().fault), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1u);
    // The built-in prices stand in for faulty ones: the garage always has four buses to sell.
    EXPECT_EQ(c.bus_prices[0], 0);
    EXPECT_GT(c.bus_prices[2], 0);
}

const std::string kBadPrice =
    "{" + std::string(kLinks) + "," + kPromotions + "," + prices("1.5") + "}";
const std::string kFewPromotions =
    "{" + std::string(kLinks) + R"(, "promotions": ["x"], )" + prices("10") + "}";
const std::string kExtraKey =
    "{" + std::string(kLinks) + "," + kPromotions + "," + prices("10") + R"(, "colour": 1})";
const std::string kBadLink =
    R"({"links": {"store_page": 3}, )" + std::string(kPromotions) + "," + prices("10") + "}";

INSTANTIATE_TEST_SUITE_P(
    Frontend, FrontendContent,
    ::testing::Values(Faulty{"NotJson", "{\n  \"links\": ]", "f:2:12: not JSON"},
                      Faulty{"PriceNotWhole", kBadPrice.c_str(),
                             "bus_prices[1]: expected a whole number"},
                      Faulty{"FourPromotionsMissing", kFewPromotions.c_str(), "five addresses"},
                      Faulty{"UnknownKey", kExtraKey.c_str(), "colour"},
                      Faulty{"LinkNotText", kBadLink.c_str(), "links"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrontendContentFile, AFaultyPartFallsBackAloneTheOthersAreRead) {
    engine::Log::instance().clear();
    game::frontend::FrontendContent c = game::frontend::parse_frontend_content(kBadPrice, "f");
    EXPECT_EQ(c.links.store_page, "https://a.example/s");
    EXPECT_EQ(c.promotions[4], "https://p.example/5");
    EXPECT_EQ(c.bus_prices[1], 1500);  // built in
}

}  // namespace
