// The 24-hour reward on the main menu's daily-reward panel. Once its 24 hours have passed the
// panel counts the reward ("Rewardscore") and offers it; a claim pays 200 for the first, 400 for
// the second, ... 1400 for the seventh and nothing after, sets the next claim 1440 minutes ahead
// ("SavedDate"), counts down to it and returns to the main menu three seconds later. The claim
// buttons it hides while a reward is pending come back only when the panel next starts (the
// next time the menu scene is built).
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

class Mainmenu;

class Timer24hrs : public engine::Behaviour {
public:
    static constexpr int kDays = 7;  // the claims of the 24-hour reward, one a day
    engine::Ref<Mainmenu> Main;
    engine::Ref<engine::ui::Text> txt_timer;   // status
    engine::Ref<engine::ui::Text> txt_timer1;  // countdown
    float rewards = 0;                         // the claim count that selects the amount
    std::vector<engine::Ref<engine::GameObject>> buttons;
    std::vector<engine::Ref<engine::GameObject>> ClaimButton;      // one per day
    std::vector<engine::Ref<engine::GameObject>> RewardGet_Image;  // one per day
    engine::Ref<engine::ui::Text> highscoretext;
    engine::Ref<engine::GameObject> Money;  // the cash effect after a claim

    void start() override;
    void update() override;

    void Claim(std::string Name);
    void ClaimReward();

    engine::Sequence Check();
    engine::Sequence ReturnToMenu();

private:
    // Only the button of the day the claim pays for can be pressed; after the seventh claim none.
    void offer_claim_day();
    // Claims made so far: every count of "Rewardscore" but one still waiting ("once").
    int claimed_days() const;
};

}  // namespace game
