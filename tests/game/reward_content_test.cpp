// The reward panels' content file: the shipped one, and faulty ones that leave only the faulty
// section empty with one line naming the place.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/rewards/scene/reward_content.h"

namespace {

// Counts the error lines in the process-wide log, which the fixture empties before each test. One
// test loads the shipped content and expects no errors; the other parses faulty texts and compares
// the size of each section and this count with what the fault should leave.
std::size_t errors() {
    std::size_t n = 0;
    for (const auto& line : engine::Log::instance().lines())
        n += line.level == engine::LogLevel::error;
    return n;
}

class RewardContentFile : public ::testing::Test {
protected:
    RewardContentFile() { engine::Log::instance().clear(); }
};

TEST_F(RewardContentFile, TheShippedFileHasSevenDaysAndAWheelCoveringEveryAngle) {
    const game::RewardContent c = game::load_reward_content();
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(c.calendar.size(), 7u);
    // An assertion rather than an expectation, because front() and back() on an empty wheel would
    // be undefined behaviour.
    ASSERT_FALSE(c.wheel.empty());
    EXPECT_EQ(c.wheel.front().from, 0);
    EXPECT_EQ(c.wheel.back().to, 360);
    for (std::size_t i = 1; i < c.wheel.size(); ++i)
        EXPECT_EQ(c.wheel[i].from, c.wheel[i - 1].to) << "sectors meet at their borders";
}

TEST_F(RewardContentFile, AFaultySectionIsEmptyAndTheOtherIsKept) {
    struct Case {
        const char* json;
        std::size_t days, sectors;
        const char* line;
    };
    // One bad entry drops its whole section: the valid 100 before "x" goes too, giving 0 days. An
    // unknown key costs no section, and text that breaks off costs both.
    const Case cases[] = {
        {R"({"calendar": [100, 200], "wheel": [{"from": 90, "to": 45, "cash": 5,
             "color": [1, 0, 0]}]})",
         2, 0, "test.json: wheel[0].to: below from"},
        {R"({"calendar": [100, "x"], "wheel": []})", 0, 0,
         "test.json: calendar[1]: expected a whole number"},
        {R"({"calendar": [100], "wheel": [{"from": 0, "to": 90, "cash": 5, "color": [1, 0]}]})", 1,
         0, "test.json: wheel[0].color: expected red, green and blue"},
        {R"({"calendar": [1], "wheel": [], "prizes": 3})", 1, 0, "test.json: prizes: unknown key"},
        {"{\"calendar\": [1,", 0, 0, "test.json:1:"},
    };
    for (const Case& c : cases) {
        // Without this, the second case would count two errors, its own and the first one's.
        engine::Log::instance().clear();
        const game::RewardContent read = game::parse_reward_content(c.json, "test.json");
        EXPECT_EQ(read.calendar.size(), c.days) << c.json;
        EXPECT_EQ(read.wheel.size(), c.sectors) << c.json;
        EXPECT_EQ(errors(), 1u) << c.json;
        EXPECT_NE(engine::Log::instance().find(c.line), engine::Log::npos) << c.json;
    }
}

}  // namespace
