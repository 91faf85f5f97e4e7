/*
 * Binds each field of a calendar day to its name in the record builder, so that registered lists
 * of days can describe their elements.
 */
#include "game/rewards/DailyRewardDay.h"

namespace game {

void DailyRewardDay::describe(engine::RecordBuilder<DailyRewardDay>& r) {
    r.field("lockedImage", &DailyRewardDay::lockedImage)
        .field("unlockedImage", &DailyRewardDay::unlockedImage)
        .field("claimedImage", &DailyRewardDay::claimedImage)
        .field("rewardAmount", &DailyRewardDay::rewardAmount);
}

}  // namespace game
