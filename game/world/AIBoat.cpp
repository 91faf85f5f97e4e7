/*
 * Switches a boat's waypoint mover off when the bus enters the trigger and back on through the
 * delayed Boatstart sequence when it leaves.
 */
#include "game/world/AIBoat.h"

#include "game/world/world_queries.h"
#include "kit/path/waypoint_mover.h"

namespace game {

void AIBoat::trigger_enter(const engine::Contact& contact) {
    if (is_bus(contact)) set_moving(false);
}

void AIBoat::trigger_exit(const engine::Contact& contact) {
    if (is_bus(contact)) start_sequence(Boatstart(), "Boatstart");
}

engine::Sequence AIBoat::Boatstart() {
    co_await engine::wait_seconds(3);
    set_moving(true);
}

void AIBoat::set_moving(bool moving) {
    // The mover must sit on this same object, as the lookup is used directly.
    game_object().get_component<kit::WaypointMover>()->set_enabled(moving);
}

REGISTER_CLASS(AIBoat, "AIBoat") {
    b.sequence("Boatstart", &AIBoat::Boatstart);
}

}  // namespace game
