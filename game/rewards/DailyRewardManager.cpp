/*
 * Loads the saved day and due time at start, polls the clock each frame until the reward is due,
 * and on a claim pays the cash, moves to the next day and saves. The row and button are drawn from
 * currentDay and rewardAvailable alone and are not redrawn every frame, so code that changes
 * either must call refresh_row afterwards.
 */
#include "game/rewards/DailyRewardManager.h"
#include "game/core/cash.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/frontend/Mainmenu.h"
#include "game/rewards/DateTimeExtension.h"

namespace game {

namespace {

constexpr std::int64_t kSecondsBetweenDays = 24 * 3600;

struct Pictures {
    bool locked, unlocked, claimed;
};

// The row's table: which pictures of day i show.
Pictures pictures_of(int i, int current_day, bool available) {
    if (i < current_day) return {false, true, true};
    // The current day while still waiting falls through to the locked picture, like the days after
    // it.
    if (i == current_day && available) return {false, true, false};
    return {true, false, false};
}

}  // namespace

int DailyRewardManager::stored_day() {
    const int stored = engine().store().get_int(CurrentDayKey, 0);
    // The floor of 0 keeps the clamp's bounds in order when the calendar is empty. With 7 days, a
    // stored 9 is read as 6.
    const int last = std::max(int(days.size()) - 1, 0);
    const int day = std::clamp(stored, 0, last);
    if (day != stored)
        engine::log_warning("rewards: \"" + std::string(CurrentDayKey) + "\" holds " +
                            std::to_string(stored) + ", outside the calendar's days 0 to " +
                            std::to_string(last) + "; read as " + std::to_string(day));
    return day;
}

void DailyRewardManager::start() {
    currentDay = stored_day();
    // An absent key reads as now, so the comparison below makes a first launch claimable at once.
    nextRewardTime = DateTimeExtension::read(engine(), NextRewardTimeKey);
    rewardAvailable = engine().now() >= nextRewardTime;
    refresh_row();
    claimButton->add_listener([this] { ClaimReward(); });
}

void DailyRewardManager::refresh_row() {
    for (int i = 0; i < int(days.size()); ++i) {
        const DailyRewardDay& day = days[std::size_t(i)];
        const Pictures shown = pictures_of(i, currentDay, rewardAvailable);
        day.lockedImage->set_enabled(shown.locked);
        day.unlockedImage->set_enabled(shown.unlocked);
        day.claimedImage->set_enabled(shown.claimed);
    }
    claimButton->interactable = rewardAvailable;
}

void DailyRewardManager::update() {
    if (rewardAvailable) return;
    const TimeLeft remaining = TimeLeft::between(engine().now(), nextRewardTime);
    if (remaining.total_seconds <= 0) {
        rewardAvailable = true;
        refresh_row();
        return;
    }
    // Tested only after the due check, so the reward still unlocks without a label. With 3725
    // seconds left the label shows 01:02:05.
    if (!timerText) return;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", remaining.hours(), remaining.minutes(),
                  remaining.seconds());
    timerText->text = shown;
}

void DailyRewardManager::ClaimReward() {
    if (!rewardAvailable) return;
    engine::Store& store = engine().store();
    // Read before currentDay advances, or the next day's amount would be paid.
    const std::int32_t amount = days.at(std::size_t(currentDay)).rewardAmount;
    engine::log_info("Claimed reward: " + std::to_string(amount));

    const std::int32_t balance = cash::add(store, amount);
    if (Mainmenu* menu = Mainmenu::Instance.get().get(); menu && menu->TotalCoins)
        menu->TotalCoins->text = std::to_string(balance);

    // Counted from the moment of the claim, not from the old due time, so a late claim shifts the
    // following ones.
    nextRewardTime = engine().now().plus_seconds(kSecondsBetweenDays);
    currentDay += 1;
    if (currentDay >= int(days.size())) currentDay = int(days.size()) - 1;

    rewardAvailable = false;
    store.set_int(CurrentDayKey, currentDay);
    DateTimeExtension::SaveDate(engine(), nextRewardTime, NextRewardTimeKey);
    // One flush after the cash, the day and its time: a crash cannot pay the same day twice.
    store.flush();
    refresh_row();
}

// Changes only memory: the stored time stays, so a restart before the claim goes by that time
// again.
void DailyRewardManager::UnlockNextDay() {
    rewardAvailable = true;
    refresh_row();
}

REGISTER_CLASS(DailyRewardManager, "DailyRewardManager") {
    b.field("days", &DailyRewardManager::days)
        .field("claimButton", &DailyRewardManager::claimButton)
        .field("timerText", &DailyRewardManager::timerText)
        .field("currentDay", &DailyRewardManager::currentDay)
        .field("rewardAvailable", &DailyRewardManager::rewardAvailable);
    b.command("ClaimReward", &DailyRewardManager::ClaimReward)
        .command("UnlockNextDay", &DailyRewardManager::UnlockNextDay);
}

}  // namespace game
