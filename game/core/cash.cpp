/*
 * Keeps the balance under one store key; spend checks the balance and then takes the cost through
 * add, sharing its clamp.
 */
#include "game/core/cash.h"

#include <algorithm>

#include "engine/store/store.h"
#include "game/core/saved_keys.h"

namespace game::cash {

std::int32_t balance(const engine::Store& store) {
    return std::max<std::int32_t>(0, store.get_int(keys::TotalCash, 0));
}

std::int32_t add(engine::Store& store, std::int64_t amount) {
    // Summed in 64 bits: 2147483000 + 1000 would overflow 32 bits, but here it is held to
    // 2147483647.
    const std::int64_t sum = std::int64_t(balance(store)) + amount;
    const auto held = std::int32_t(std::clamp<std::int64_t>(sum, 0, kMost));
    store.set_int(keys::TotalCash, held);
    return held;
}

bool spend(engine::Store& store, std::int32_t cost) {
    // A negative cost is refused because subtracting it would pay the player.
    if (cost < 0 || balance(store) < cost) return false;
    add(store, -std::int64_t(cost));
    return true;
}

}  // namespace game::cash
