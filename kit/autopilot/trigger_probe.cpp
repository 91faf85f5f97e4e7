/*
 * Climbs from the entering object through its parents until one carries the tag, then sets a
 * shared flag that later contacts never clear.
 */
#include "kit/autopilot/trigger_probe.h"

namespace kit {

bool is_player_part(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t->game_object().compare_tag("Player")) return true;
    return false;
}

void TriggerProbe::trigger_enter(const engine::Contact& contact) {
    if (contact.other && is_player_part(*contact.other)) *entered = true;
}

}  // namespace kit
