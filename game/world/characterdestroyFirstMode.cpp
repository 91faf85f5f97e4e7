/*
 * Swaps a walking character that enters the trigger for a seated figure in the selected bus.
 * `Count` runs across entries and serves as the index into that bus's list of figures, so each
 * walker reveals the next one.
 */
#include "game/world/characterdestroyFirstMode.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "game/core/play_selection.h"

namespace game {

void characterdestroyFirstMode::trigger_enter(const engine::Contact& contact) {
    if (contact.tag != "character") return;
    character_destroy = contact.other;
    // The walker is hidden before the checks below, so it disappears even when no figure can be
    // shown.
    contact.other->set_active(false);
    // Raised before it is used as an index: a Count of 2 on entry shows figure 3.
    ++Count;
    const int bus = PlaySelection::_index;
    // Member pointers in bus order, index 0 being Bus1; they choose a list in `Game` without
    // copying it.
    const std::array<const Mode1Gameplay::Objects Mode1Gameplay::*, 4> kSeated = {
        &Mode1Gameplay::Filled_Character_Bus1, &Mode1Gameplay::Filled_Character_Bus2,
        &Mode1Gameplay::Filled_Character_Bus3, &Mode1Gameplay::Filled_Character_Bus4};
    if (bus < 0 || bus >= int(kSeated.size())) {
        engine::log_error(describe() + ": no seated figures for bus " + std::to_string(bus));
        return;
    }
    const Mode1Gameplay::Objects& figures = (*Game).*kSeated[std::size_t(bus)];
    if (Count >= int(figures.size()) || !figures[std::size_t(Count)]) {
        engine::log_error(describe() + ": walker " + std::to_string(Count) +
                          " has no seated figure in bus " + std::to_string(bus) + " (it has " +
                          std::to_string(figures.size()) + ")");
        return;
    }
    figures[std::size_t(Count)]->set_active(true);
}

REGISTER_CLASS(characterdestroyFirstMode, "characterdestroyFirstMode") {
    b.field("Game", &characterdestroyFirstMode::Game)
        .field("character_destroy", &characterdestroyFirstMode::character_destroy)
        .field("Count", &characterdestroyFirstMode::Count);
}

}  // namespace game
