// The lucky wheel on the menu scene's spinner panel. One free spin per install, further spins
// after a rewarded-interstitial advertisement. A spin turns the wheel (this behaviour's object,
// about its own z axis) at a random speed for a random time, eases it down to `minSpinSpeed` over
// the last `decelerationTime` seconds, and pays the cash of the first sector, in list order, whose
// angles hold the angle the wheel stops at.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class Mainmenu;

class Spinner : public engine::Behaviour {
public:
    // One sector of the wheel: the wheel's z rotation in degrees, 0 to 360, both ends included.
    struct RotationRewardRange {
        float minRotation = 0;
        float maxRotation = 0;
        std::int32_t rewardAmount = 0;
        static void describe(engine::RecordBuilder<RotationRewardRange>& r);
    };

    std::vector<RotationRewardRange> rotationRewardRanges;  // tested in this order
    engine::Ref<Mainmenu> main;
    float minTime = 3, maxTime = 5;                // seconds a spin lasts
    float minSpinSpeed = 200, maxSpinSpeed = 500;  // degrees per second at the start
    float decelerationTime = 2;                    // seconds of slowing down at the end
    static inline engine::Static<engine::Ref<Spinner>> Instance{nullptr};
    float stopTime = 0;
    float elapsedTime = 0;
    float currentSpinSpeed = 0;
    bool isSpinning = false;
    engine::Ref<engine::ui::Button> spinButton;  // empty: the button on the wheel's object
    engine::Ref<engine::ui::Text> TotalScore_SW;
    engine::Ref<engine::ui::Text> RewardAmount_Text;
    engine::Ref<engine::GameObject> WatchAD_btn;
    engine::Ref<engine::GameObject> Hand;  // hint, hidden once the free spin is used
    engine::Ref<engine::AudioSource> Ting;
    engine::Ref<engine::AudioSource> Coins_Sound;
    engine::Ref<engine::GameObject> Coins;
    // 0: animator with "SpinMin" and "SpinZero"; 1: shown 2 s after a start with the free spin
    // used.
    std::vector<engine::Ref<engine::GameObject>> Pannels;

    void start() override;
    void update() override;

    void StartSpin();
    void WatchadforSpin();
    std::int32_t GetRewardForRotation(float rotation);
    void AddRewardToScore(std::int32_t rewardAmount);

    engine::Sequence ShowPanels();

private:
    void end_spin();
    // The wheel's z rotation as an angle in [0, 360).
    float wheel_angle() const;
};

}  // namespace game
