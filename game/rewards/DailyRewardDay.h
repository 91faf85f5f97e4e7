// One day of the daily reward calendar: its three pictures (locked, unlocked, claimed; the row
// switches each on or off) and the cash it pays.
#pragma once

#include <cstdint>

#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace game {

struct DailyRewardDay {
    engine::Ref<engine::ui::Image> lockedImage;
    engine::Ref<engine::ui::Image> unlockedImage;
    engine::Ref<engine::ui::Image> claimedImage;
    std::int32_t rewardAmount = 0;

    static void describe(engine::RecordBuilder<DailyRewardDay>& r);
};

}  // namespace game
