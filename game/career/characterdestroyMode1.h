// The walker-catching volume at a bus door: a boarding walker (tag "character") that reaches it
// is remembered and hidden; a walker tagged "character1" is removed and character_stopL6 shown.
#pragma once

#include "engine/core/registry.h"

namespace game {

class characterdestroyMode1 : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> character_destroy;
    engine::Ref<engine::GameObject> character_stopL6;

    void trigger_enter(const engine::Contact& contact) override;
};

}  // namespace game
