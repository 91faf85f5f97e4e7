/*
 * Registers the marker's colour, radius and icon name as scene fields.
 */
#include "game/world/Waypointsys.h"

namespace game {

REGISTER_CLASS(Waypointsys, "Waypointsys") {
    b.field("color", &Waypointsys::color)
        .field("radius", &Waypointsys::radius)
        .field("iconName", &Waypointsys::iconName);
}

}  // namespace game
