// The daily reward calendar of the menu scene: a row of days, of which the current one can be
// claimed once its time has come; the next one becomes claimable 24 hours after a claim, and the
// last day repeats once reached. The day and the time it becomes claimable live in the store
// ("DailyRewardDay", "NextRewardTime"); the wall clock decides, so moving the device's clock
// moves what is claimable.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/rewards/DailyRewardDay.h"

namespace game {

class DailyRewardManager : public engine::Behaviour {
public:
    std::vector<DailyRewardDay> days;  // in calendar order
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Text> timerText;  // may be absent
    int currentDay = 0;                       // the day to claim next
    engine::DateTime nextRewardTime;          // when currentDay becomes claimable
    bool rewardAvailable = false;

    static constexpr std::string_view CurrentDayKey = keys::DailyRewardDay;
    static constexpr std::string_view NextRewardTimeKey = keys::NextRewardTime;

    void start() override;
    void update() override;

    void ClaimReward();
    void UnlockNextDay();

private:
    void refresh_row();
    // The stored day, clamped to the calendar's days.
    int stored_day();
};

}  // namespace game
