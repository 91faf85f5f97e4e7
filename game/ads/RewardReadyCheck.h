// Keeps a "watch an ad" button disabled, its children hidden, until a rewarded ad is ready in
// slot 0; checks again every RecheckTime seconds of real time, so the check runs while the game
// is paused. The check starts over each time the object is enabled.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace game {

class RewardReadyCheck : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> RewardedBtn;  // unset: the button on this object
    float RecheckTime = 2;

    void on_enable() override;
    void on_disable() override;
    engine::Sequence CheckIfRewardReady();

private:
    engine::ui::Button& button();
    bool has_children();

    std::vector<engine::Ref<engine::GameObject>> heirarchy;
    engine::SequenceHandle check_;
};

}  // namespace game
