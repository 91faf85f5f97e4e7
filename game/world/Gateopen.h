// A depot gate that opens for the bus: "open" while the bus is in its trigger, "close" once it
// has left, on the animator of `Parking_gate`.
#pragma once

#include "engine/core/registry.h"

namespace game {

class Gateopen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Parking_gate;

    void trigger_enter(const engine::Contact& contact) override;
    void trigger_exit(const engine::Contact& contact) override;

private:
    void set_open(bool open);
};

}  // namespace game
