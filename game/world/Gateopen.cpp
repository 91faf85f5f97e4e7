/*
 * Turns the bus entering and leaving the trigger into two flags on the gate's animator; contacts
 * by anything else are ignored.
 */
#include "game/world/Gateopen.h"

#include "engine/anim/animator.h"
#include "game/world/world_queries.h"

namespace game {

void Gateopen::trigger_enter(const engine::Contact& contact) {
    if (is_bus(contact)) set_open(true);
}

void Gateopen::trigger_exit(const engine::Contact& contact) {
    if (is_bus(contact)) set_open(false);
}

void Gateopen::set_open(bool open) {
    auto* animator = Parking_gate->get_component<engine::Animator>();
    if (!animator) throw engine::MissingReference("Gateopen: Parking_gate has no animator");
    // Both flags are written together as opposites, so a call leaves exactly one set.
    animator->set_bool("open", open);
    animator->set_bool("close", !open);
}

REGISTER_CLASS(Gateopen, "Gateopen") {
    b.field("Parking_gate", &Gateopen::Parking_gate);
}

}  // namespace game
