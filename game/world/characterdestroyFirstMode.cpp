#include "game/world/characterdestroyFirstMode.h"

#include "game/core/play_selection.h"

namespace game {

void characterdestroyFirstMode::trigger_enter(const engine::Contact& contact) {
    if (contact.tag != "character") return;
    character_destroy = contact.other;
    contact.other->set_active(false);
    ++Count;
    const Mode1Gameplay::Objects* seated[] = {
        &Game->Filled_Character_Bus1, &Game->Filled_Character_Bus2, &Game->Filled_Character_Bus3,
        &Game->Filled_Character_Bus4};
    const auto& figures = *seated[std::size_t(int(PlaySelection::_index))];
    figures.at(std::size_t(Count))->set_active(true);
}

REGISTER_CLASS(characterdestroyFirstMode, "characterdestroyFirstMode") {
    b.field("Game", &characterdestroyFirstMode::Game)
        .field("character_destroy", &characterdestroyFirstMode::character_destroy)
        .field("Count", &characterdestroyFirstMode::Count);
}

}  // namespace game
