// A boat on the river that stops for the bus: its waypoint mover halts while the bus is in its
// trigger, and moves on 3 seconds after the bus has left.
#pragma once

#include "engine/core/registry.h"

namespace game {

class AIBoat : public engine::Behaviour {
public:
    void trigger_enter(const engine::Contact& contact) override;
    void trigger_exit(const engine::Contact& contact) override;

    engine::Sequence Boatstart();

private:
    void set_moving(bool moving);
};

}  // namespace game
