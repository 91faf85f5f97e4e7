/*
 * Turns absolute pointer positions into travel per event for the orbit camera.
 */
#include "game/world/OrbitDragArea.h"

#include "engine/core/registry.h"

namespace game {

void OrbitDragArea::pointer_down(const engine::ui::PointerEvent& e) {
    // The first drag is measured from the press, not from where the previous gesture ended.
    last_ = e.position;
    if (orbit) orbit->pointer_pressed(e.position);
}

void OrbitDragArea::drag(const engine::ui::PointerEvent& e) {
    engine::ui::Vec2 moved = e.position - last_;
    last_ = e.position;
    if (orbit) orbit->pointer_dragged(moved);
}

void OrbitDragArea::pointer_up(const engine::ui::PointerEvent& e) {
    // The release passes a position, since the orbit compares it with the press.
    if (orbit) orbit->pointer_released(e.position);
}

REGISTER_CLASS(OrbitDragArea, "OrbitDragArea") {
    b.field("orbit", &OrbitDragArea::orbit);
}

}  // namespace game
