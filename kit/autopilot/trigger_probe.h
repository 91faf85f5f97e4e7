// Watches a trigger volume for the autopilot: notes when an object tagged "Player" (or a child of
// one, such as a bus's body collider) has entered it. The note outlives the volume, which the
// game often removes as the bus passes.
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace kit {

class TriggerProbe final : public engine::Behaviour {
public:
    std::shared_ptr<bool> entered = std::make_shared<bool>(false);

    void trigger_enter(const engine::Contact& contact) override;
};

// Whether `object` is tagged "Player" or lies below an object that is.
bool is_player_part(const engine::GameObject& object);

}  // namespace kit
