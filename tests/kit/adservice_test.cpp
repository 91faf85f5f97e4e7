// Tests for the local advertising service (kit/adservice): answers come only through the end of
// frame dispatch, in the order they happened, and callbacks may ask again from inside it; a
// full-screen ad shows once, one at a time, earns its reward at most once and only when watched
// long enough, suspends the game while it is up and gives the time scale back; the application
// state follows the engine's pause and not the overlays; the consent module keeps its state in
// its own file, replaced whole, and moves a damaged file aside; the setting words parse or say
// why not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/event_pump.h"
#include "kit/adservice/ad_service.h"

namespace {

namespace fs = std::filesystem;
using kit::ads::AdError;
using kit::ads::AdFormat;
using kit::ads::AdService;
using kit::ads::FullScreenAd;

// An engine with its store (and so the consent file) in a fresh folder of its own.
struct AdFixture : ::testing::Test {
    // Holds store.db, consent.json and what is set aside from it. The tests write and inspect
    // these files directly, so the path must stay the same from one engine to the next within a
    // test.
    fs::path dir;
    std::unique_ptr<engine::Engine> engine_;

    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        dir = fs::temp_directory_path() /
              ("adservice-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run skips TearDown, and process ids come round again, so a leftover folder of
        // the same name is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        start();
    }
    void TearDown() override {
        // The engine goes before its folder does, so whatever it does at its end still finds its
        // files in place.
        engine_.reset();
        fs::remove_all(dir);
    }
    void start() {
        reopen();
        // Consent allows ads unless a test says otherwise.
        ads().consent().store_choice(true);
    }
    // A new run on the same folder, reading what the last one left.
    void reopen() {
        // The old engine must be gone before the new one is built. Assigning the result of
        // make_unique alone would construct the second engine while the first still had the same
        // store.
        engine_.reset();
        engine::EngineConfig config;
        config.store_file = dir / "store.db";
        engine_ = std::make_unique<engine::Engine>(std::move(config));
    }
    // The reference is good until the next reopen() or reset of engine_; tests that restart call
    // e() and ads() afresh instead of keeping what they returned.
    engine::Engine& e() { return *engine_; }
    AdService& ads() { return e().system<AdService>(); }

    // Loads one ad of the format and runs frames until it arrives.
    std::shared_ptr<FullScreenAd> loaded(AdFormat format) {
        // Stays null when the load fails or is not answered in time. The callback writes to this
        // local by reference, so the answer has to come within the 40 frames below, about 0.67 s
        // at 60 frames a second; a test that raises the latency beyond that cannot use this
        // helper.
        std::shared_ptr<FullScreenAd> got;
        ads().load(format, "unit", {}, [&](std::shared_ptr<FullScreenAd> ad, auto) { got = ad; });
        e().run_frames(40);
        return got;
    }
};

TEST_F(AdFixture, AnswersComeInTheDispatchInTheOrderTheyHappened) {
    std::vector<std::string> order;
    // Both formats get the same latency, so the two answers fall due together and the order of the
    // requests has to decide which comes first.
    ads().settings().of(AdFormat::rewarded).latency = 0.1;
    ads().settings().of(AdFormat::interstitial).latency = 0.1;
    ads().settings().of(AdFormat::interstitial).outcome = kit::ads::LoadOutcome::no_fill;
    ads().load(AdFormat::rewarded, "r", {}, [&](auto ad, auto) {
        order.push_back(ad ? "rewarded ad" : "rewarded none");
        // A load asked from inside the dispatch is answered in a later one, not in this pass.
        ads().load(AdFormat::interstitial, "again", {}, [&](auto, std::optional<AdError> error) {
            order.push_back("again " + (error ? error->message : std::string("-")));
        });
    });
    ads().load(AdFormat::interstitial, "i", {}, [&](auto, std::optional<AdError> error) {
        order.push_back("interstitial " + (error ? error->message : std::string("-")));
    });
    EXPECT_TRUE(order.empty()) << "nothing is answered inside the call";
    // Five frames are 0.083 s, just short of the 0.1 s latency; the three that follow bring it to
    // 0.133 s.
    e().run_frames(5);
    EXPECT_TRUE(order.empty()) << "nothing before the latency";
    e().run_frames(3);
    // The nested load has its own 0.1 s to wait, counted from the dispatch that asked for it, so
    // it must still be missing here. The eight frames below cover that wait.
    ASSERT_EQ(order, (std::vector<std::string>{"rewarded ad", "interstitial No fill."}));
    e().run_frames(8);
    EXPECT_EQ(order.back(), "again No fill.");
}

TEST_F(AdFixture, AnAdShowsOnceAndOneAtATime) {
    auto first = loaded(AdFormat::interstitial);
    auto second = loaded(AdFormat::interstitial);
    ASSERT_TRUE(first && second);
    std::vector<std::string> seen;
    // The callbacks capture a plain pointer, since a shared_ptr to the ad stored inside the ad
    // itself would keep it alive for good. Both ads write to one list, which shows the order
    // between them.
    for (auto* ad : {first.get(), second.get()}) {
        ad->on_opened = [&seen, ad] { seen.push_back(ad->unit_id() + " opened"); };
        ad->on_failed_to_open = [&seen](const AdError& e) { seen.push_back(e.message); };
        ad->on_closed = [&seen] { seen.push_back("closed"); };
    }
    first->show();
    // Showing uses the ad up within the call itself, although on_opened has to wait for the next
    // dispatch.
    EXPECT_FALSE(first->can_show());
    EXPECT_EQ(ads().overlay_ad(), first.get());
    // The refusal is decided now, while the first ad is up, but it is reported through the
    // dispatch like any other answer, so the list is still empty after both calls.
    second->show();
    EXPECT_TRUE(seen.empty());
    e().run_frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"unit opened", "Another ad is already showing."}));
    EXPECT_TRUE(ads().close_overlay());
    // The return value tells whether there was an ad to close; the second call finds none, and so
    // no second "closed" is queued.
    EXPECT_FALSE(ads().close_overlay());
    e().run_frames(1);
    EXPECT_EQ(seen.back(), "closed");
    // No other ad is up by now, so the refusal can only be about this ad having been used.
    first->show();
    e().run_frames(1);
    EXPECT_EQ(seen.back(), "The ad has already been shown.");
    auto third = loaded(AdFormat::interstitial);
    third->expire();
    EXPECT_FALSE(third->can_show());
    third->destroy();
    // The test still holds the third ad through its shared_ptr, so this checks that destroy()
    // takes it off the service's list and does not wait for the last owner to let go.
    for (const auto& ad : ads().loaded_ads()) EXPECT_NE(ad, third);
}

TEST_F(AdFixture, TheRewardNeedsFiveSecondsOfWatchingAndComesOnce) {
    struct Case {
        const char* name;
        // Counted at 60 frames a second: 240 frames are 4 s. The 5 s case runs 301 frames, one
        // more than 300, so that rounding in the summed frame times cannot leave it just short.
        int watched_frames;  // before the close
        bool earn_again;     // the tester's "ad reward" after the reward came by itself
        int rewards;
    };
    for (Case c : {Case{"closed after 4 s", 240, false, 0}, Case{"watched 5 s", 301, false, 1},
                   Case{"watched 8 s, earned again", 480, true, 1}}) {
        auto ad = loaded(AdFormat::rewarded);
        ASSERT_TRUE(ad) << c.name;
        int rewards = 0;
        ad->show([&](const kit::ads::Reward&) { ++rewards; });
        e().run_frames(c.watched_frames);
        if (c.earn_again) {
            // By 480 frames the reward came by itself at the 5 s mark, so asking for it by hand
            // must report false and leave the count at 1.
            EXPECT_FALSE(ads().earn_reward_now()) << c.name;
        }
        ads().close_overlay();
        // After a close at 4 s, a countdown that wrongly ran on would pass 5 s within these 400
        // frames and raise the count.
        e().run_frames(400);
        EXPECT_EQ(rewards, c.rewards) << c.name;
    }
}

TEST_F(AdFixture, ClosingEarlyForfeitsTheReward) {
    auto ad = loaded(AdFormat::rewarded_interstitial);
    int rewards = 0;
    ad->show([&](const kit::ads::Reward&) { ++rewards; });
    e().run_frames(120);
    // 120 frames are 2 s of the 5, which leaves about 3 s; the bound of 2.9 allows for rounding.
    // The countdown moves although the time scale is 0 while the ad is up.
    EXPECT_GT(ads().reward_seconds_left(), 2.9);
    ads().close_overlay();
    e().run_frames(600);
    EXPECT_EQ(rewards, 0);
    // With the ad closed there is nothing left to earn from, so the manual way is shut as well as
    // the timed one.
    EXPECT_FALSE(ads().earn_reward_now());
}

TEST_F(AdFixture, TheGameIsSuspendedWhileAnAdIsUp) {
    engine::Time& time = e().time();
    // A scale other than the usual 1 tells giving back the old value apart from simply setting 1.
    time.set_time_scale(3);
    auto ad = loaded(AdFormat::interstitial);
    ad->show();
    // The scale drops inside show(), before any frame runs, so no game time slips by between the
    // call and the opening.
    EXPECT_EQ(time.time_scale(), 0);
    double before = time.time();
    e().run_frames(30);
    EXPECT_EQ(time.time(), before) << "game time stands still under the ad";
    ads().close_overlay();
    EXPECT_EQ(time.time_scale(), 3);

    // A scale the game sets while the ad is up is the game's: the close leaves it.
    auto next = loaded(AdFormat::rewarded);
    next->show([&](const kit::ads::Reward&) { time.set_time_scale(1); });
    // Earns the reward without the five seconds of watching. The callback that sets the scale to 1
    // runs in the next frame's dispatch, while the ad is still up, so the close finds 1 instead of
    // its own 0 and must not put back the 3 from before.
    ads().earn_reward_now();
    e().run_frames(1);
    ads().close_overlay();
    EXPECT_EQ(time.time_scale(), 1);
}

TEST_F(AdFixture, TheAppStateFollowsThePauseAndNotTheOverlays) {
    std::vector<kit::ads::AppState> states;
    int id = ads().subscribe_app_state([&](kit::ads::AppState s) { states.push_back(s); });
    auto ad = loaded(AdFormat::app_open);
    ad->show();
    e().run_frames(2);
    ads().close_overlay();
    e().run_frames(2);
    EXPECT_TRUE(states.empty());
    // Pause and resume both happen before a dispatch. The two changes must arrive separately and
    // in order, not cancel out because the state ends where it began.
    e().application_pause(true);
    e().application_pause(false);
    EXPECT_TRUE(states.empty()) << "delivered in the dispatch";
    e().run_frames(1);
    EXPECT_EQ(states,
              (std::vector{kit::ads::AppState::Background, kit::ads::AppState::Foreground}));
    ads().unsubscribe_app_state(id);
    // A real change of state after the unsubscribe: the list staying at two entries shows that the
    // id took this listener out.
    e().application_pause(true);
    e().run_frames(1);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(AdFixture, MinimisingTheWindowSendsTheAppToTheBackground) {
    std::vector<kit::ads::AppState> states;
    ads().subscribe_app_state([&](kit::ads::AppState s) { states.push_back(s); });
    engine::EventPump pump(e());
    using T = engine::PlatformEvent::Type;
    auto event = [](T type) {
        engine::PlatformEvent ev;
        ev.type = type;
        return ev;
    };
    // Restoring a window that was only maximised is no return to the foreground.
    pump.apply({event(T::restored), event(T::minimized), event(T::minimized), event(T::restored),
                event(T::restored)});
    e().run_frames(1);
    // Of the five events two count: the first restored comes with no minimise before it, the
    // second minimized finds the app already in the background, and the last restored finds it
    // already in the foreground.
    EXPECT_EQ(states,
              (std::vector{kit::ads::AppState::Background, kit::ads::AppState::Foreground}));
}

TEST_F(AdFixture, LoadsFailOfflineAndWithoutConsent) {
    e().device().network = engine::Network::none;
    std::string message;
    ads().load(AdFormat::rewarded, "r", {}, [&](auto, std::optional<AdError> error) {
        message = error ? error->message : "no error";
    });
    e().run_frames(40);
    EXPECT_EQ(message, "Network error: the device is offline.");
    // The network is put back so that the second load gets past the offline check and its error
    // can come from the missing consent.
    e().device().network = engine::Network::lan;
    ads().consent().reset();
    ads().load(AdFormat::rewarded, "r", {}, [&](auto, std::optional<AdError> error) {
        message = error ? error->message : "no error";
    });
    e().run_frames(40);
    EXPECT_EQ(message, "Consent is required before ads can be requested.");
}

TEST_F(AdFixture, TheConsentChoiceIsItsOwnFileReplacedWhole) {
    fs::path file = dir / "consent.json";
    ads().settings().consent.region_needs_consent = true;
    // The fixture has already stored a yes; the reset must forget that choice and take its file
    // away too, which the next line checks.
    ads().consent().reset();
    EXPECT_FALSE(fs::exists(file));
    // Starts out holding an error, so finding it empty after the update proves that the callback
    // ran and reported none.
    std::optional<kit::ads::FormError> result{kit::ads::FormError{}};
    ads().consent().update({}, [&](auto error) { result = error; });
    e().run_frames(30);
    EXPECT_FALSE(result);
    EXPECT_EQ(ads().consent().status(), kit::ads::ConsentStatus::required);
    ads().consent().load_and_show_consent_form_if_required([&](auto error) { result = error; });
    EXPECT_TRUE(ads().consent().form_showing());
    ads().consent().answer(false);
    EXPECT_FALSE(ads().consent().form_showing());
    e().run_frames(1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(fs::exists(dir / "consent.json.tmp")) << "no temporary file is left";
    // It has to be reopen() and not start(), which would store a yes over the refusal this test
    // wants to read back.
    reopen();
    EXPECT_EQ(ads().consent().status(), kit::ads::ConsentStatus::refused);
    EXPECT_FALSE(ads().consent().can_request_ads());
    // A refusal is an answer: the next start shows no form.
    ads().consent().update({}, [&](auto error) { result = error; });
    e().run_frames(30);
    ads().consent().load_and_show_consent_form_if_required([&](auto error) { result = error; });
    EXPECT_FALSE(ads().consent().form_showing());
}

TEST_F(AdFixture, ADamagedConsentFileIsMovedAsideAndTheUserCountsAsNeverAsked) {
    fs::path file = dir / "consent.json";
    // Four kinds of damage: a status word that is not known, JSON cut off halfway, valid JSON that
    // is not an object, and a good status beside a key that does not belong.
    for (const char* damaged : {"{\"status\": \"maybe\"}", "{\"status\": ", "[1, 2]",
                                "{\"status\": \"obtained\", \"extra\": 1}"}) {
        engine_.reset();
        // Frees the name for this round's copy. With the last copy still there, the new one would
        // get a number and the checks below would read the old text.
        fs::remove(dir / "consent.json.damaged");
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before the engine starts.
        std::ofstream(file) << damaged;
        engine::Log::instance().clear();
        reopen();
        EXPECT_EQ(ads().consent().status(), kit::ads::ConsentStatus::unknown) << damaged;
        EXPECT_FALSE(fs::exists(file)) << damaged;
        EXPECT_TRUE(fs::exists(dir / "consent.json.damaged")) << damaged;
        std::ifstream aside(dir / "consent.json.damaged");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged)
            << "what was stored is kept";
        EXPECT_NE(engine::Log::instance().find("is damaged", 0), engine::Log::npos) << damaged;
    }
}

TEST_F(AdFixture, EveryDamagedConsentFileIsKeptUnderItsOwnNumber) {
    fs::path file = dir / "consent.json";
    // The copies are left in place between rounds this time, so the first takes the plain name and
    // the next two get .1 and .2, and each must still hold its own text at the end.
    const std::vector<std::string> damaged = {"{\"status\": 1}", "[]", "{"};
    for (const std::string& text : damaged) {
        engine_.reset();
        std::ofstream(file) << text;
        reopen();
        EXPECT_EQ(ads().consent().status(), kit::ads::ConsentStatus::unknown) << text;
    }
    const std::vector<std::string> copies = {"consent.json.damaged", "consent.json.damaged.1",
                                             "consent.json.damaged.2"};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        std::ifstream aside(dir / copies[i]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged[i]) << copies[i];
        // The log is not cleared between the starts, so the messages of the three moves can be
        // looked up together here.
        EXPECT_NE(engine::Log::instance().find("moved to " + (dir / copies[i]).string()),
                  engine::Log::npos)
            << copies[i];
    }
}

// What stands where the choice belongs, when it is no file of ours: each start says so in one
// warning, leaves it untouched, never throws and never blocks.
TEST_F(AdFixture, ANonFileInTheConsentFilesPlaceIsLeftAndSaidSo) {
    struct Case {
        const char* what;
        // Puts the object at the path, which must be free. It returns void because the ASSERT in
        // the pipe's case needs that.
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    // Each case can catch a different mistake: a folder cannot be read as text, opening a pipe for
    // reading waits until a writer comes, and a link to itself fails as soon as the system tries
    // to follow it, before its type is known.
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         "is not a file"},
        {"named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "is not a file"},
        {"link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "cannot be looked at"},
    };
    const fs::path file = dir / "consent.json";
    for (const Case& c : cases) {
        engine_.reset();
        // Clears the object of the round before, the folder with its content included; a link is
        // removed itself and not followed.
        fs::remove_all(file);
        c.make(file);
        engine::Log::instance().clear();
        reopen();
        EXPECT_EQ(ads().consent().status(), kit::ads::ConsentStatus::unknown) << c.what;
        EXPECT_NE(engine::Log::instance().find(engine::LogLevel::warning, c.said),
                  engine::Log::npos)
            << c.what;
        EXPECT_FALSE(fs::exists(dir / "consent.json.damaged")) << c.what;
        // Looks at the entry without following it. fs::exists would try to follow the link to
        // itself and throw.
        EXPECT_TRUE(fs::symlink_status(file).type() != fs::file_type::not_found) << c.what;
    }
    engine_.reset();
    fs::remove_all(file);
}

// A data folder whose name the system refuses (a component longer than 255 bytes) starts the
// game with its consent in memory, not with an exception.
TEST(ConsentFile, AnUnusableDataFolderIsNoCrash) {
    // 256 characters, one over the limit, so the folder can be neither created nor looked into.
    // The fixture is not used here because it would supply a folder that works.
    const fs::path folder = fs::temp_directory_path() / std::string(256, 'd');
    engine::Log::instance().clear();
    engine::EngineConfig config;
    config.store_file = folder / "store.db";
    std::unique_ptr<engine::Engine> e;
    ASSERT_NO_THROW(e = std::make_unique<engine::Engine>(std::move(config)));
    EXPECT_EQ(e->system<AdService>().consent().status(), kit::ads::ConsentStatus::unknown);
    EXPECT_NE(engine::Log::instance().find(engine::LogLevel::warning, "consent: "),
              engine::Log::npos);
}

TEST(AdSettings, WordsParseOrSayWhyNot) {
    struct Case {
        std::vector<std::string> words;
        std::string error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {{"fill", "no", "rewarded"}, ""},
        {{"fill", "maybe"}, "ads fill is yes or no, not 'maybe'"},
        {{"fill", "no", "popup"},
         "'popup' is not a format (banner, interstitial, rewarded, "
         "rewardedinterstitial, appopen)"},
        {{"latency", "-1"}, "ads latency needs seconds (0 or more), not '-1'"},
        {{"latency", "2", "banner"}, ""},
        {{"error", "Timeout."}, ""},
        {{"neither", "appopen"}, ""},
        {{"paid", "lots"}, "ads paid is value, novalue or none, not 'lots'"},
        {{"init", "fail"}, ""},
        {{"init", "fail", "banner"}, "too many words after 'ads init'"},
        {{"wobble", "1"}, "unknown ads setting 'wobble'"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so that no accepted words carry over into the next one.
        kit::ads::AdServiceSettings s;
        EXPECT_EQ(kit::ads::apply_ads_setting(s, c.words), c.error) << c.words[0];
    }
    kit::ads::AdServiceSettings s;
    ASSERT_EQ(kit::ads::apply_ads_setting(s, {"fill", "no", "rewarded"}), "");
    EXPECT_EQ(s.of(AdFormat::rewarded).outcome, kit::ads::LoadOutcome::no_fill);
    // The format word limits the change to that format: rewarded now has no fill, while
    // interstitial keeps its default.
    EXPECT_EQ(s.of(AdFormat::interstitial).outcome, kit::ads::LoadOutcome::fill);
    EXPECT_EQ(kit::ads::apply_consent_setting(s.consent, {"answer", "perhaps"}),
              "consent answer is wait, yes or no, not 'perhaps'");
    // Quotes hold a text with spaces together as one word and are themselves dropped, so an error
    // message can be followed by a format: three words come out, not four.
    EXPECT_EQ(kit::ads::split_setting_words("error \"Time out.\" rewarded"),
              (std::vector<std::string>{"error", "Time out.", "rewarded"}));
}

}  // namespace
