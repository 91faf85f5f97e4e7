// A driving hint that steps aside while the bus is out of the player's hands. A boarding or a
// drop-off takes the bus: a hint that says what to press or where to drive is then not the
// player's to follow, so it hides, and it comes back when the bus is handed back if nothing
// else took it away meanwhile (the hint followed, its Got it pressed, what it points at gone).
// A hint that can no longer be followed (the bus already past what it points at) goes for good.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class HeldHint final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    std::function<bool()> in_hand;  // none: the bus is always in hand
    std::function<bool()> moot;     // whether the hint can no longer be followed; none: never

    // Hides the panel while the bus is held and shows it again, once, when the bus is back; a
    // moot hint goes for good.
    void follow();

    void late_update() override { follow(); }

    static void bind(engine::ClassBuilder<HeldHint>& b);

private:
    bool stepped_aside_ = false;
};

}  // namespace game
