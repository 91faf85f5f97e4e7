// A one-off cutscene effect: it hides the completion panel when the bus's "enter" volume reaches
// it, and goes away for good when the player presses X, Z or C.
#pragma once

#include "engine/core/registry.h"

namespace game {

class csDestroyEffect : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> compltPanel;

    void trigger_enter(const engine::Contact& contact) override;
    void update() override;
};

}  // namespace game
