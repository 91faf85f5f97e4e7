// The content files' numbers outside their ranges (docs/content.md): each is one warning line
// naming the file, the place, the value, the range and what is used instead, and the reader goes
// on with that value; and the two maps built from the values that crashed, hung or ran out of
// memory before (terrain past the physics library's mesh limit, a tree count whose quadruple
// overflows, a coordinate too large for a cast, counts that took minutes) build at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/ads/scene/ad_content.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_content.h"
#include "game/career/scene/city_scene.h"
#include "game/common/content_dir.h"
#include "game/core/play_selection.h"
#include "game/frontend/scene/frontend_content.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/scene/offroad_content.h"
#include "game/offroad/scene/offroad_scene.h"
#include "game/rewards/scene/reward_content.h"

namespace {

using Json = nlohmann::json;

// Parses the real content file afresh on each call, so a case can spoil its own copy without
// touching another's. A file that cannot be opened gives no text to parse, which makes the parser
// throw and fails the calling test.
Json shipped(const char* file) {
    std::ifstream in(game::content_dir() / file);
    return Json::parse(in);
}

// Copies the texts logged at exactly this level, oldest first as the log holds them. The log is
// shared by the whole process, so a caller has to clear it before the step it wants to measure.
std::vector<std::string> lines(engine::LogLevel level) {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::instance().lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

// One row of the table. The lambdas capture nothing, which is what lets them convert to the plain
// function pointers held here.
struct Case {
    const char* name;
    const char* file;  // below the content folder
    // Has to leave exactly one value outside its range: the test accepts one warning, no more.
    void (*spoil)(Json& j);
    const char* warning;  // after "content: t.json: "
    // Reads the spoilt text and gives the value the reader took.
    double (*used)(std::string_view text);
};

// Lays the points out in rows of a hundred, so no two are equal: index 250 gives (50, 2). Even the
// last of 100003, index 100002, gives (2, 1000), inside the ±1500 that route coordinates are held
// to, so only the number of points can be at fault.
Json points(std::size_t n) {
    Json out = Json::array();
    for (std::size_t i = 0; i < n; ++i) out.push_back({float(i % 100), float(i / 100)});
    return out;
}

// The name passed here is what the log lines carry after "content: ", so it has to match the
// prefix the test puts before each expected warning.
game::city::CityMap city(std::string_view t) {
    return game::city::parse_city_map(t, "t.json");
}
game::offroad::OffroadMap offroad(std::string_view t) {
    return game::offroad::parse_offroad_map(t, "t.json");
}

// The replacement is not always the nearest bound. A terrain size of 16000 becomes 1700, not 3000,
// and a tree count becomes 500, while a cell of 0.5 becomes 10 and a price of -5 becomes 0; lists
// that are too long keep their first elements. The rock count 4294967297 is 2^32 + 1: cut to 32
// bits it would be 1 and pass as a value in range, so the case shows that the range is checked on
// the full number.
const Case kCases[] = {
    // The off-road world.
    {"TerrainPastTheMeshLimit", "offroad/offroad.json",
     [](Json& j) { j["terrain"]["size"] = 16000; },
     "terrain.size: value 16000 outside 100…3000, using 1700",
     [](std::string_view t) { return double(offroad(t).terrain->size); }},
    {"TerrainCellTooFine", "offroad/offroad.json", [](Json& j) { j["terrain"]["cell"] = 0.5; },
     "terrain.cell: value 0.5 outside 10…50, using 10",
     [](std::string_view t) { return double(offroad(t).terrain->cell); }},
    {"TreeCountOverflowingItsQuadruple", "offroad/offroad.json",
     [](Json& j) { j["trees"]["count"] = 536870912; },
     "trees.count: value 536870912 outside 0…2000, using 500",
     [](std::string_view t) { return double(offroad(t).trees->count); }},
    {"AMillionTrees", "offroad/offroad.json", [](Json& j) { j["trees"]["count"] = 1000000; },
     "trees.count: value 1000000 outside 0…2000, using 500",
     [](std::string_view t) { return double(offroad(t).trees->count); }},
    {"TenThousandTrafficCars", "offroad/offroad.json",
     [](Json& j) { j["traffic"][0]["cars"] = 10000; },
     "traffic[0].cars: value 10000 outside 0…16, using 2",
     [](std::string_view t) { return double(offroad(t).traffic[0].cars); }},
    {"RoutePointFarOutside", "offroad/offroad.json",
     [](Json& j) { j["levels"][0]["route"][0][0] = -1.5e8; },
     "levels[0].route[0][0]: value -150000000.0 outside -1500…1500, using -1500",
     [](std::string_view t) { return double(offroad(t).level(0)->route[0].x); }},
    {"RouteOfAHundredThousandPoints", "offroad/offroad.json",
     [](Json& j) {
         j["levels"][0]["route"] = points(100003);
         // The level's volumes are emptied along with its route, so the long route is the one
         // thing left here to warn about; a second warning would fail the case.
         j["levels"][0]["volumes"] = Json::array();
     },
     "levels[0].route: 100003 elements outside 2…64, using the first 64",
     [](std::string_view t) { return double(offroad(t).level(0)->route.size()); }},
    {"WholeNumberBeyondAnInt", "offroad/offroad.json",
     [](Json& j) { j["rocks"]["count"] = 4294967297LL; },
     "rocks.count: value 4294967297 outside 0…1000, using 200",
     [](std::string_view t) { return double(offroad(t).rocks->count); }},
    // The city map.
    {"CityTrafficCars", "career/city.json", [](Json& j) { j["traffic"][0]["cars"] = 2000; },
     "traffic[0].cars: value 2000 outside 0…16, using 2",
     [](std::string_view t) { return double(city(t).traffic[0].cars); }},
    {"TollLanes", "career/city.json", [](Json& j) { j["toll_plaza"]["lanes"] = 100000; },
     "toll_plaza.lanes: value 100000 outside 1…8, using 2",
     [](std::string_view t) { return double(city(t).toll_plaza->lanes); }},
    {"RingWidth", "career/city.json", [](Json& j) { j["ring"]["width"] = 100000; },
     "ring.width: value 100000 outside 4…40, using 18",
     [](std::string_view t) { return double(city(t).ring->width); }},
    {"RingFarOut", "career/city.json", [](Json& j) { j["ring"]["at"] = 1e5; },
     "ring.at: value 100000.0 outside 50…2400, using 600",
     [](std::string_view t) { return double(city(t).ring->at); }},
    {"BumpSpacing", "career/city.json", [](Json& j) { j["rough_track"]["bump_spacing"] = 0.1; },
     "rough_track.bump_spacing: value 0.1 outside 2…100, using 6",
     [](std::string_view t) { return double(city(t).rough_track->bump_spacing); }},
    {"RouteCoordinateBeyondACast", "career/city.json",
     [](Json& j) { j["levels"][0]["route"][1][1] = 1e32; },
     "levels[0].route[1][1]: value 1e+32 outside -2500…2500, using 2500",
     [](std::string_view t) { return double(city(t).level(0)->route[1].z); }},
    {"RoughTrackAcrossTheWorld", "career/city.json",
     [](Json& j) {
         // Only the x side is too long: 2400 - (-2400) = 4800. The z side spans 320 and is
         // expected to pass without a line of its own.
         j["rough_track"]["min"] = {-2400, -160};
         j["rough_track"]["max"] = {2400, 160};
     },
     "rough_track.max[0] - min: value 4800.0 outside 1…600, using 600",
     [](std::string_view t) {
         const auto track = *city(t).rough_track;  // a copy: the map is a temporary
         // The range applies to the distance between two fields, so the case measures that
         // distance. Which of the two corners gives way is not checked.
         return double(track.max.x - track.min.x);
     }},
    // The reward panels, the front end and the ads.
    {"CalendarOfAHundredThousandDays", "rewards/rewards.json",
     [](Json& j) { j["calendar"] = Json(std::vector<int>(100000, 10)); },
     "calendar: 100000 elements outside 0…60, using the first 60",
     [](std::string_view t) {
         return double(game::parse_reward_content(t, "t.json").calendar.size());
     }},
    {"WheelPastAFullTurn", "rewards/rewards.json", [](Json& j) { j["wheel"][7]["to"] = 400; },
     "wheel[7].to: value 400 outside 0…360, using 360",
     [](std::string_view t) {
         return double(game::parse_reward_content(t, "t.json").wheel[7].to);
     }},
    {"NegativeBusPrice", "frontend/frontend.json", [](Json& j) { j["bus_prices"][1] = -5; },
     "bus_prices[1]: value -5 outside 0…1000000, using 0",
     [](std::string_view t) {
         return double(game::frontend::parse_frontend_content(t, "t.json").bus_prices[1]);
     }},
    {"AdCountdownOfAnHour", "ads/ads.json",
     [](Json& j) { j["facade"]["loading"]["CountdownTime"] = 3600; },
     "facade.loading.CountdownTime: value 3600 outside 0…60, using 3",
     [](std::string_view t) {
         return double(game::parse_ad_content(t, "t.json").loading._CountdownTime);
     }},
};

// GoogleTest finds this overload through the namespace of Case and prints the name for a
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class OutOfRange : public ::testing::TestWithParam<Case> {};

// Spoils one value, lets the reader parse the text once, then compares the log with the row and
// the row's own wording with the value the reader returned. A message that names one replacement
// while the map holds another therefore fails too.
TEST_P(OutOfRange, IsOneWarningAndTheReaderGoesOnWithWhatItSays) {
    const Case& c = GetParam();
    Json j = shipped(c.file);
    c.spoil(j);
    // The reader sees the numbers as the JSON library writes them, and the expected warnings
    // follow that form: -1.5e8 becomes -150000000.0 and 1e32 becomes 1e+32.
    const std::string text = j.dump();
    engine::Log::instance().clear();
    // This call does the parsing, so it has to come after the clear and before the log is read. It
    // runs once, as a second parse would log the warning twice.
    const double used = c.used(text);
    EXPECT_EQ(lines(engine::LogLevel::error), std::vector<std::string>{});
    std::vector<std::string> warnings = lines(engine::LogLevel::warning);
    // Stops the test here unless there is exactly one line, because the next check indexes the
    // first.
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_EQ(warnings[0], std::string("content: t.json: ") + c.warning);
    // The number after "using" (or "using the first") is the value the map holds.
    std::string_view w = c.warning;
    // Takes what follows the last space: "using 1700" gives 1700 and "using the first 64" gives
    // 64. Each warning in the table therefore has to end in its number, with nothing after it.
    std::string_view tail = w.substr(w.rfind(' ') + 1);
    // The replacements in the table are whole numbers, which survive the step from float or int to
    // double exactly.
    EXPECT_DOUBLE_EQ(used, std::stod(std::string(tail)));
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ContentRanges, OutOfRange, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through the load functions rather than the parsers, and wants a log with no line of any
// level, so an error fails it as much as a warning.
TEST(ContentRanges, TheShippedFilesAreInsideEveryRange) {
    engine::Log::instance().clear();
    game::city::load_city_map(game::content_dir() / "career" / "city.json");
    game::offroad::load_offroad_map(game::content_dir() / "offroad" / "offroad.json");
    game::load_reward_content();
    game::frontend::load_frontend_content(game::frontend::frontend_content_file());
    game::load_ad_content(game::ads_content_file());
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // log.
    EXPECT_TRUE(engine::Log::instance().lines().empty())
        << engine::Log::instance().lines().front().text;
}

// A map spoilt with the values that broke its builder, built and run for a few frames.
class Hostile : public ::testing::Test {
protected:
    Hostile() { engine::reset_statics(); }
    ~Hostile() override {
        engine::reset_statics();
        // Removing a file that does not exist is no error, so this also holds for a test that
        // stopped before writing its map.
        std::filesystem::remove(file_);
    }

    // Writes the spoilt map to the temporary file, registers a scene whose builder reads that
    // file, loads it and runs it. The log is left as it stands afterwards, for the test to count
    // the warnings.
    void build(const char* shipped_file, void (*spoil)(Json&),
               void (*builder)(engine::Engine&, const std::filesystem::path&)) {
        Json j = shipped(shipped_file);
        spoil(j);
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the builder opens the file.
        std::ofstream(file_) << j.dump();
        engine::Log::instance().clear();
        // Selects the level at index 0, the one whose route both tests spoil.
        game::PlaySelection::LevelNO = 0;
        engine = std::make_unique<engine::Engine>();
        // The scene's callback keeps its own copy of the path instead of reaching back into the
        // fixture.
        auto path = file_;
        engine->scenes().add({"Hostile"}, -1,
                             [path, builder](engine::Engine& e) { builder(e, path); });
        // A failure here leaves only this function; the expectations in the test body still run,
        // with the engine already created.
        ASSERT_TRUE(engine->load_scene("Hostile"));
        engine->run_frames(5);
    }

    // Named by the process: the other case of this fixture and other test runs on the machine
    // write theirs at the same time.
    std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                  ("hostile_map_" + std::to_string(::getpid()) + ".json");
    // Shares its name with the namespace. Writing engine:: still means the namespace, since a name
    // before :: is not looked up among variables.
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(Hostile, OffRoadTerrainTreesAndTrafficPastTheirRangesBuildTheUsualWorld) {
    build(
        "offroad/offroad.json",
        [](Json& j) {
            j["terrain"]["size"] = 16000;
            // Four times this is 2147483648, one more than the largest 32-bit int.
            j["trees"]["count"] = 536870912;
            j["traffic"][0]["cars"] = 10000;
            j["levels"][0]["route"][0][0] = -1.5e8;
        },
        [](engine::Engine& e, const std::filesystem::path& f) { game::build_offroad_scene(e, f); });
    EXPECT_NE(engine->find_object_of_type<game::Gameplay>(), nullptr);
    // One warning for each of the four spoilt values, so none is passed over and none is reported
    // twice.
    EXPECT_EQ(lines(engine::LogLevel::warning).size(), 4u)
        << testing::PrintToString(lines(engine::LogLevel::warning));
}

TEST_F(Hostile, CityCoordinatesLanesAndBumpsPastTheirRangesBuildTheUsualMap) {
    build(
        "career/city.json",
        [](Json& j) {
            // Fits a float but is far beyond any 64-bit integer, so it has to be replaced before
            // any step casts it to a grid index.
            j["levels"][0]["route"][1][1] = 1e32;
            j["toll_plaza"]["lanes"] = 100000;
            j["ring"]["width"] = 100000;
            j["rough_track"]["bump_spacing"] = 0.1;
            j["traffic"][0]["cars"] = 2000;
        },
        [](engine::Engine& e, const std::filesystem::path& f) { game::build_city_scene(e, f); });
    EXPECT_NE(engine->find_object_of_type<game::Mode1Gameplay>(), nullptr);
    std::vector<std::string> warnings = lines(engine::LogLevel::warning);
    // Five values are spoilt, and more lines than that are accepted, unlike in the off-road test,
    // which wants an exact count.
    EXPECT_GE(warnings.size(), 5u) << testing::PrintToString(warnings);
}

}  // namespace
