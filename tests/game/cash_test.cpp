// The player's cash: pays and prizes saturate at the largest stored number instead of wrapping
// round to a debt, spending never takes the balance below 0, and a damaged negative balance
// reads as 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/store/store.h"
#include "game/core/cash.h"
#include "game/core/saved_keys.h"

namespace {

TEST(Cash, ChangesStayBetweenNothingAndTheMostAStoredNumberHolds) {
    struct Case {
        std::optional<std::int32_t> stored;  // nullopt: no key yet
        std::int64_t change;
        std::int32_t after;
    };
    const Case cases[] = {
        {.stored = std::nullopt, .change = 700, .after = 700},
        {.stored = 900, .change = 50, .after = 950},
        {.stored = 2147483000, .change = 700, .after = game::cash::kMost},
        {.stored = game::cash::kMost, .change = 1400, .after = game::cash::kMost},
        {.stored = 100, .change = -300, .after = 0},
        {.stored = -2147482796, .change = 700, .after = 700},
    };
    for (const Case& c : cases) {
        engine::Store store;
        if (c.stored) store.set_int(game::keys::TotalCash, *c.stored);
        EXPECT_EQ(game::cash::add(store, c.change), c.after) << c.change;
        EXPECT_EQ(store.get_int(game::keys::TotalCash), c.after) << c.change;
    }
}

TEST(Cash, SpendingTakesOnlyWhatTheBalanceHolds) {
    engine::Store store;
    store.set_int(game::keys::TotalCash, 5000);
    EXPECT_FALSE(game::cash::spend(store, 5001));
    EXPECT_EQ(game::cash::balance(store), 5000);
    EXPECT_FALSE(game::cash::spend(store, -10)) << "a negative price is no way to gain cash";
    EXPECT_TRUE(game::cash::spend(store, 5000));
    EXPECT_EQ(game::cash::balance(store), 0);
}

}  // namespace
