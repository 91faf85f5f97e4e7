/*
 * Runs after each frame's updates and keeps one flag that tells a panel hidden here from one
 * hidden elsewhere.
 */
#include "game/common/held_hint.h"

namespace game {

void HeldHint::follow() {
    if (!panel) {
        stepped_aside_ = false;
        return;
    }
    if (moot && moot()) {
        if (panel->active_self()) panel->set_active(false);
        stepped_aside_ = false;
        return;
    }
    const bool held = in_hand && !in_hand();
    if (held) {
        // Only a panel that was showing sets the flag, so a hint already dismissed before the hold
        // is not brought back after it.
        if (panel->active_self()) {
            panel->set_active(false);
            stepped_aside_ = true;
        }
        return;
    }
    if (stepped_aside_) {
        stepped_aside_ = false;
        panel->set_active(true);
    }
}

void HeldHint::bind(engine::ClassBuilder<HeldHint>& b) {
    b.field("panel", &HeldHint::panel);
}

REGISTER_CLASS(HeldHint, "HeldHint") {
    HeldHint::bind(b);
}

}  // namespace game
