// The player's cash ("TotalCash"): every change of it goes through here, so a balance near the
// largest stored number saturates instead of wrapping round to a debt, and no change takes it
// below 0.
#pragma once

#include <cstdint>

namespace engine {
class Store;
}

namespace game::cash {

inline constexpr std::int32_t kMost = 2147483647;

// The balance as stored, read as at least 0.
std::int32_t balance(const engine::Store& store);
// Adds `amount` (a pay or a prize; negative to take) and stores the balance held to 0…kMost;
// returns it.
std::int32_t add(engine::Store& store, std::int64_t amount);
// Takes `cost` when the balance holds it; false, and nothing taken, when it does not.
bool spend(engine::Store& store, std::int32_t cost);

}  // namespace game::cash
