/*
 * Enabling the component locks the button, hides what lies below it and starts a polling sequence,
 * which unlocks the button once and ends. Disabling stops the sequence through check_, so the next
 * enable begins again from the locked state.
 */
#include "game/ads/RewardReadyCheck.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/ads/AdsController.h"

namespace game {

namespace {

// Depth first, parent before children, so entry 0 is the root itself.
void collect(engine::Transform& t, std::vector<engine::Ref<engine::GameObject>>& out) {
    out.emplace_back(&t.game_object());
    for (engine::Transform* child : t.children()) collect(*child, out);
}

}  // namespace

engine::ui::Button& RewardReadyCheck::button() {
    if (RewardedBtn) return *RewardedBtn;
    auto* own = game_object().get_component<engine::ui::Button>();
    if (!own) throw engine::MissingReference(game_object().path() + " has no button");
    return *own;
}

bool RewardReadyCheck::has_children() {
    return button().game_object().transform().child_count() > 0;
}

void RewardReadyCheck::on_enable() {
    button().interactable = false;
    if (has_children()) {
        heirarchy.clear();
        collect(button().game_object().transform(), heirarchy);
        // Starts at 1 because entry 0 is the button's own object, which must stay active: hiding
        // it would also switch off this component when both sit on one object.
        for (std::size_t i = 1; i < heirarchy.size(); ++i)
            if (heirarchy[i]) heirarchy[i]->set_active(false);
    }
    check_ = start_sequence("CheckIfRewardReady");
}

void RewardReadyCheck::on_disable() {
    stop_sequence(check_);
}

engine::Sequence RewardReadyCheck::CheckIfRewardReady() {
    while (true) {
        // Looked up on each pass, so a facade that appears later is still found.
        AdsController* facade = AdsController::Instance.get().get();
        if (facade && facade->_admobManager &&
            facade->_admobManager->ready(facade->_admobManager->_rewardedAd, 0)) {
            button().interactable = true;
            if (has_children())
                for (auto& o : heirarchy)
                    if (o) o->set_active(true);
            // Polling ends here; the button is not locked again until the next enable.
            co_return;
        }
        co_await engine::wait_real_seconds(RecheckTime);
    }
}

REGISTER_CLASS(RewardReadyCheck, "RewardReadyCheck") {
    b.field("RewardedBtn", &RewardReadyCheck::RewardedBtn)
        .field("RecheckTime", &RewardReadyCheck::RecheckTime);
    b.sequence("CheckIfRewardReady", &RewardReadyCheck::CheckIfRewardReady);
}

}  // namespace game
