#include "game/rewards/Spinner.h"
#include "game/core/cash.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/core/ad_facade.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_objects.h"
#include "game/frontend/Mainmenu.h"

namespace game {

namespace {

constexpr double kPanelDelaySeconds = 2;
// A spin also ends once the wheel is this slow (degrees per second).
constexpr float kStoppedSpeed = 0.1f;

}  // namespace

void Spinner::RotationRewardRange::describe(engine::RecordBuilder<RotationRewardRange>& r) {
    r.field("minRotation", &RotationRewardRange::minRotation)
        .field("maxRotation", &RotationRewardRange::maxRotation)
        .field("rewardAmount", &RotationRewardRange::rewardAmount);
}

void Spinner::start() {
    Instance = this;
    if (!spinButton) spinButton = game_object().get_component<engine::ui::Button>();
    engine::Store& store = engine().store();
    // An absent key counts as the unused free spin: the button opens and the other objects stay as
    // the scene has them.
    if (!store.has(keys::SpinButtonState)) {
        spinButton->interactable = true;
        return;
    }
    spinButton->interactable = store.get_int(keys::SpinButtonState) == 1;
    Hand->set_active(false);
    WatchAD_btn->set_active(true);
    start_sequence(ShowPanels(), "ShowPanels");
}

// Runs beside update() after start(): sets the first panel's animation flags and shows the second
// panel after the delay. Pannels needs at least two entries, since at() throws on a missing index.
engine::Sequence Spinner::ShowPanels() {
    engine::GameObject& first = *Pannels.at(0);
    set_anim(first, "SpinMin", true);
    set_anim(first, "SpinZero", false);
    co_await engine::wait_seconds(kPanelDelaySeconds);
    Pannels.at(1)->set_active(true);
}

void Spinner::StartSpin() {
    if (isSpinning) return;
    engine::Store& store = engine().store();
    spinButton->interactable = false;
    // The free spin is used now: its hint would promise one that is no longer there.
    Hand->set_active(false);
    WatchAD_btn->set_active(true);
    store.set_int(keys::SpinButtonState, 0);
    store.flush();

    engine::Random& random = engine().random();
    currentSpinSpeed = random.range(minSpinSpeed, maxSpinSpeed);
    stopTime = random.range(minTime, maxTime);
    elapsedTime = 0;
    isSpinning = true;
    store.set_int(keys::Spin, 1);
}

void Spinner::WatchadforSpin() {
    // While the wheel turns a reward's spin would be ignored: nothing is offered then.
    if (isSpinning) return;
    // The spin is the reward of a rewarded-interstitial advertisement, started when the reward
    // is granted; without the facade no advertisement shows and the press starts nothing.
    if (AdFacade* ads = ad_facade())
        ads->ShowRewardedInterstitialAd_Admob(0, [self = engine::Ref<Spinner>(this)] {
            if (self) self->StartSpin();
        });
}

void Spinner::update() {
    const std::string cash = std::to_string(engine().store().get_int(keys::TotalCash, 0));
    TotalScore_SW->text = "$ " + cash;
    // The menu's cash box shows the plain number beside its coin, as it does everywhere else.
    if (main && main->TotalCoins) main->TotalCoins->text = cash;
    // The advertisement's spin can be honoured only once the wheel stands still.
    if (auto* watch = WatchAD_btn->get_component<engine::ui::Button>())
        watch->interactable = !isSpinning;
    if (!isSpinning) return;

    const float dt = engine().time().delta_time();
    engine::Transform& wheel = transform();
    wheel.set_local_rotation(wheel.local_rotation() *
                             engine::Quat::euler(0, 0, currentSpinSpeed * dt));
    elapsedTime += dt;
    if (stopTime - elapsedTime <= decelerationTime) {
        // Applied every frame to the already reduced speed: the speed eases down to minSpinSpeed,
        // reached when the spin's time is up. No slow-down time means no easing.
        const float t = decelerationTime > 0
                            ? std::clamp((stopTime - elapsedTime) / decelerationTime, 0.0f, 1.0f)
                            : 0.0f;
        currentSpinSpeed = minSpinSpeed + (currentSpinSpeed - minSpinSpeed) * t;
    }
    if (elapsedTime >= stopTime || currentSpinSpeed <= kStoppedSpeed) end_spin();
}

float Spinner::wheel_angle() const {
    // fmod keeps the sign of its argument, so -90 has to become 270. Adding 360 to a tiny negative
    // angle can round to exactly 360, which the last line turns into 0.
    float angle = std::fmod(transform().local_rotation().euler_degrees().z, 360.0f);
    if (angle < 0) angle += 360;
    return angle >= 360 ? 0 : angle;
}

void Spinner::end_spin() {
    isSpinning = false;
    const std::int32_t prize = GetRewardForRotation(wheel_angle());
    RewardAmount_Text->text = std::to_string(prize);
    AddRewardToScore(prize);
    spinButton->interactable = false;
    engine::Store& store = engine().store();
    store.set_int(keys::SpinButtonState, 0);
    // AddRewardToScore() does not flush, so this call writes out the new cash as well.
    store.flush();
}

std::int32_t Spinner::GetRewardForRotation(float rotation) {
    for (const RotationRewardRange& range : rotationRewardRanges) {
        // Both ends count, so a shared border goes to the earlier entry: with 0 to 45 followed by
        // 45 to 90, an angle of 45 pays the first. An angle in no range pays 0 and plays no sound.
        if (range.minRotation <= rotation && rotation <= range.maxRotation) {
            play(Ting);
            return range.rewardAmount;
        }
    }
    return 0;
}

void Spinner::AddRewardToScore(std::int32_t rewardAmount) {
    engine::Store& store = engine().store();
    TotalScore_SW->text = std::to_string(cash::add(store, rewardAmount));
    Coins->set_active(true);
    play(Coins_Sound);
}

REGISTER_CLASS(Spinner, "Spinner") {
    b.field("rotationRewardRanges", &Spinner::rotationRewardRanges)
        .field("main", &Spinner::main)
        .field("minTime", &Spinner::minTime)
        .field("maxTime", &Spinner::maxTime)
        .field("minSpinSpeed", &Spinner::minSpinSpeed)
        .field("maxSpinSpeed", &Spinner::maxSpinSpeed)
        .field("decelerationTime", &Spinner::decelerationTime)
        .static_field("Instance", &Spinner::Instance.get())
        .field("stopTime", &Spinner::stopTime)
        .field("elapsedTime", &Spinner::elapsedTime)
        .field("currentSpinSpeed", &Spinner::currentSpinSpeed)
        .field("isSpinning", &Spinner::isSpinning)
        .field("spinButton", &Spinner::spinButton)
        .field("TotalScore_SW", &Spinner::TotalScore_SW)
        .field("RewardAmount_Text", &Spinner::RewardAmount_Text)
        .field("WatchAD_btn", &Spinner::WatchAD_btn)
        .field("Hand", &Spinner::Hand)
        .field("Ting", &Spinner::Ting)
        .field("Coins_Sound", &Spinner::Coins_Sound)
        .field("Coins", &Spinner::Coins)
        .field("Pannels", &Spinner::Pannels);
    b.command("StartSpin", &Spinner::StartSpin)
        .command("WatchadforSpin", &Spinner::WatchadforSpin)
        .command("GetRewardForRotation", &Spinner::GetRewardForRotation)
        .command("AddRewardToScore", &Spinner::AddRewardToScore);
    b.sequence("ShowPanels", &Spinner::ShowPanels);
}

}  // namespace game
