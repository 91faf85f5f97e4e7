/*
 * Runs the 24-hour reward from a few saved keys. When the saved date has passed, Check raises the
 * count in "Rewardscore", sets "once" to mark a count that awaits its claim, and lets
 * offer_claim_day open the matching button. A press runs Claim, which stores the day's name, then
 * ClaimReward, which pays, moves the saved date ahead and restarts Check into its countdown.
 * Meanwhile update reads the same keys to hide the coins of claimed days, so the ticks survive a
 * restart.
 */
#include "game/rewards/Timer24hrs.h"
#include "game/core/cash.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/core/saved_keys.h"
#include "game/frontend/Mainmenu.h"
#include "game/rewards/DateTimeExtension.h"

namespace game {

namespace {

constexpr std::int32_t kCashPerClaim = 200;  // times the claim's number, 1 to 7
constexpr std::int64_t kMinutesBetweenClaims = 1440;
constexpr double kReturnSeconds = 3;

std::string day_name(int day) {
    return "Day" + std::to_string(day);
}

// "23:5:9": plain decimal parts, no leading zeros. A moment already passed shows 0:0:0.
std::string countdown_text(TimeLeft left) {
    left.total_seconds = std::max<std::int64_t>(left.total_seconds, 0);
    return std::to_string(left.hours()) + ":" + std::to_string(left.minutes()) + ":" +
           std::to_string(left.seconds());
}

}  // namespace

void Timer24hrs::start() {
    start_sequence(Check(), "Check");
    rewards = engine().store().get_float(keys::Rewardscore, 0);
}

engine::Sequence Timer24hrs::Check() {
    engine::Engine& e = engine();
    const engine::DateTime saved = DateTimeExtension::GetSavedDate(e);
    TimeLeft remaining = TimeLeft::between(e.now(), saved);
    if (remaining.total_seconds <= 0) {
        txt_timer->text = "Claim Your Reward!!";
        engine::Store& store = e.store();
        // "once" stays 1 until ClaimReward clears it, so starting again with a claim still pending
        // does not raise the count a second time.
        if (store.get_int(keys::once, 0) == 0) {
            store.set_int(keys::once, 1);
            store.set_float(keys::Rewards, 1);
            rewards = store.get_float(keys::Rewardscore, 0) + 1;
            store.set_float(keys::Rewardscore, rewards);
        }
        offer_claim_day();
        co_return;
    }
    txt_timer->text = "No Reward Yet!!";
    for (const auto& button : ClaimButton) button->set_active(false);
    while (remaining.total_seconds > 0) {
        // The time left is measured from the clock again and not decremented, so late wake-ups add
        // no drift. The last pass can find it at or below zero; the text is then 0:0:0 and the
        // loop ends.
        remaining = TimeLeft::between(e.now(), saved);
        txt_timer1->text = countdown_text(remaining);
        co_await engine::wait_seconds(1);
    }
}

void Timer24hrs::offer_claim_day() {
    // A count of 3 gives index 2, the third button. Counts of 0 and 8 give -1 and 7, which match
    // no button, so all of them are closed.
    const int day = int(rewards) - 1;
    if (day >= kDays) txt_timer->text = "All seven rewards claimed";
    for (std::size_t i = 0; i < ClaimButton.size(); ++i)
        if (auto* button = ClaimButton[i]->get_component<engine::ui::Button>())
            button->interactable = int(i) == day;
}

int Timer24hrs::claimed_days() const {
    const engine::Store& store = engine().store();
    const int counted = int(store.get_float(keys::Rewardscore, 0));
    // With a count of 3 and "once" at 1, the third claim is still waiting and the result is 2;
    // once it is claimed the key is 0 and the result is 3.
    return std::clamp(counted - (store.get_int(keys::once, 0) == 1 ? 1 : 0), 0, kDays);
}

void Timer24hrs::Claim(std::string Name) {
    engine().store().set_string(keys::Reward, Name);
}

void Timer24hrs::ClaimReward() {
    engine::Engine& e = engine();
    engine::Store& store = e.store();
    store.set_int(keys::once, 0);
    store.set_float(keys::Rewards, 0);

    for (int n = 1; n <= kDays; ++n) {
        // The count picks one pass of the loop: 3 pays 600. Past 7 no pass matches and nothing is
        // paid.
        if (rewards != float(n)) continue;
        const std::int32_t balance = cash::add(store, std::int64_t(kCashPerClaim) * n);
        if (Main && Main->TotalCoins) Main->TotalCoins->text = std::to_string(balance);
        Money->set_active(true);
        if (n == 1) RewardGet_Image.at(0)->set_active(false);
    }

    // The new date must be saved before Check restarts. With the old date Check would find a
    // reward due and, as "once" is already 0, count another one at once.
    DateTimeExtension::SaveDate(e, e.now().plus_seconds(kMinutesBetweenClaims * 60),
                                keys::SavedDate);

    // Ends the earlier sequences first, so that two countdowns do not write the same texts.
    stop_all_sequences();
    start_sequence(Check(), "Check");
    start_sequence(ReturnToMenu(), "ReturnToMenu");
}

engine::Sequence Timer24hrs::ReturnToMenu() {
    co_await engine::wait_seconds(kReturnSeconds);
    Main->mainP->set_active(true);
    Main->Reward_Panel->set_active(false);
    Main->Cross();
}

void Timer24hrs::update() {
    const std::string pressed = engine().store().get_string(keys::Reward);
    for (int day = 1; day <= kDays; ++day)
        if (pressed == day_name(day) && std::size_t(day) <= RewardGet_Image.size())
            RewardGet_Image[std::size_t(day - 1)]->set_active(false);
    // Every day claimed so far shows its tick, after a restart too.
    const int claimed = claimed_days();
    for (std::size_t i = 0; i < RewardGet_Image.size() && int(i) < claimed; ++i)
        RewardGet_Image[i]->set_active(false);
}

REGISTER_CLASS(Timer24hrs, "Timer24hrs") {
    b.field("Main", &Timer24hrs::Main)
        .field("txt_timer", &Timer24hrs::txt_timer)
        .field("txt_timer1", &Timer24hrs::txt_timer1)
        .field("rewards", &Timer24hrs::rewards)
        .field("buttons", &Timer24hrs::buttons)
        .field("ClaimButton", &Timer24hrs::ClaimButton)
        .field("RewardGet_Image", &Timer24hrs::RewardGet_Image)
        .field("highscoretext", &Timer24hrs::highscoretext)
        .field("Money", &Timer24hrs::Money);
    // The claim buttons find these commands by their strings, so a rename here must be made in the
    // page builder too.
    b.command("Claim", &Timer24hrs::Claim).command("ClaimReward", &Timer24hrs::ClaimReward);
    b.sequence("Check", &Timer24hrs::Check).sequence("ReturnToMenu", &Timer24hrs::ReturnToMenu);
}

}  // namespace game
