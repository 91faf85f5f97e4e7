// Pointer positions along a widget and the anchoring of fills and handles.
#include "engine/ui/selectable.h"

#include <algorithm>

namespace engine::ui {

namespace {

bool vertical(Direction d) {
    return d == Direction::bottom_to_top || d == Direction::top_to_bottom;
}
bool reversed(Direction d) {
    return d == Direction::right_to_left || d == Direction::top_to_bottom;
}

}  // namespace

std::optional<float> Selectable::fraction_along(Vec2 screen, Direction direction) const {
    const RectTransform* rt = game_object().get_component<RectTransform>();
    if (!rt) return std::nullopt;
    Rect r = rt->rect();
    Vec2 p = rt->screen_to_local(screen);
    float length = vertical(direction) ? r.height() : r.width();
    if (length <= 0) return std::nullopt;
    // The rectangle is relative to the pivot, so its minimum is subtracted: for a span of -100 to
    // 100, a pointer at 50 gives 0.75, or 0.25 when reversed.
    float t = vertical(direction) ? (p.y - r.min.y) / length : (p.x - r.min.x) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    return reversed(direction) ? 1 - t : t;
}

void Selectable::span(RectTransform& target, Direction direction, float low, float high) {
    if (reversed(direction)) {
        // A reversed span is mirrored and its ends swap: 0.2 to 0.5 becomes 0.5 to 0.8. The new
        // low waits in a local because the old one is still needed for high.
        float flipped_low = 1 - high;
        high = 1 - low;
        low = flipped_low;
    }
    // Only the anchors along the direction are written; the other axis and size_delta keep their
    // settings.
    if (vertical(direction)) {
        target.anchor_min.y = low;
        target.anchor_max.y = high;
    } else {
        target.anchor_min.x = low;
        target.anchor_max.x = high;
    }
}

}  // namespace engine::ui
