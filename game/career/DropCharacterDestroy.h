// The walker-catching volume at a drop-off destination: an alighting walker (tag "character2")
// that reaches it is removed.
#pragma once

#include "engine/core/registry.h"

namespace game {

class DropCharacterDestroy : public engine::Behaviour {
public:
    void trigger_enter(const engine::Contact& contact) override;
};

}  // namespace game
