/*
 * Sets the entry's scale in each update from the one remembered at start, so repeated zooming does
 * not compound.
 */
#include "game/world/CursorSelector.h"

namespace game {

void CursorSelector::start() {
    originalScale = zoomedElement->transform().local_scale();
}

void CursorSelector::update() {
    // The line itself counts: at the default 100, a height of 100 zooms.
    bool zoomed = zoomedElement->anchored_position.y >= zoomTriggerPosition;
    zoomedElement->transform().set_local_scale(zoomed ? originalScale * zoomFactor : originalScale);
}

REGISTER_CLASS(CursorSelector, "CursorSelector") {
    b.field("zoomedElement", &CursorSelector::zoomedElement)
        .field("zoomFactor", &CursorSelector::zoomFactor)
        .field("zoomTriggerPosition", &CursorSelector::zoomTriggerPosition);
}

}  // namespace game
