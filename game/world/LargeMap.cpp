/*
 * Swaps four objects between the map view and the driving view. Each command sets all four, so
 * repeating one changes nothing more, and all four references must be filled.
 */
#include "game/world/LargeMap.h"

namespace game {

void LargeMap::ShowMapButton() {
    map->set_active(true);
    closeMapButton->set_active(true);
    mainCamera->set_active(false);
    mapParts->set_active(false);
}

void LargeMap::CloseMapButton() {
    map->set_active(false);
    mainCamera->set_active(true);
    mapParts->set_active(true);
    closeMapButton->set_active(false);
}

REGISTER_CLASS(LargeMap, "LargeMap") {
    b.field("map", &LargeMap::map)
        .field("mainCamera", &LargeMap::mainCamera)
        .field("mapParts", &LargeMap::mapParts)
        .field("closeMapButton", &LargeMap::closeMapButton);
    // Registered by name so that a button's persistent listener can call them.
    b.command("ShowMapButton", &LargeMap::ShowMapButton)
        .command("CloseMapButton", &LargeMap::CloseMapButton);
}

}  // namespace game
