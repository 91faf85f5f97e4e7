// Rect transform layout: the placement rule of rect_transform.h.
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine::ui {

Rect RectTransform::screen_rect() const {
    Vec2 a = local_to_screen(rect_.min), b = local_to_screen(rect_.max);
    // A negative scale mirrors the element; its screen rectangle stays normalised.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

void RectTransform::place(const Rect& parent_rect, Vec2 parent_offset, Vec2 parent_scale,
                          Canvas& canvas) {
    // In a parent 200 wide starting at 0, both anchors at 0.5 give low = high = 100. A size_delta
    // of 100 makes the width 100, and a centred pivot lands at 100.
    Vec2 low = lerp(parent_rect.min, parent_rect.max, anchor_min);
    Vec2 high = lerp(parent_rect.min, parent_rect.max, anchor_max);
    Vec2 size = high - low + size_delta;
    Vec2 pivot_in_parent = lerp(low, high, pivot) + anchored_position;
    // Kept relative to the pivot and without the element's own scale: width 100 with pivot 0.5
    // spans -50 to 50.
    rect_ = {scale(pivot, size) * -1.0f, scale(Vec2{1, 1} - pivot, size)};
    Vec3 s = transform().local_scale();
    // The pivot is in the parent's units, so only the parent's scale applies to it. The local
    // scale enters scale_ alone, which makes the element and its children grow about the pivot.
    offset_ = parent_offset + scale(pivot_in_parent, parent_scale);
    scale_ = scale(parent_scale, {s.x, s.y});
    canvas_ = &canvas;
}

// Anchors, pivot and local scale are ignored here; the caller's values are taken as they are.
void RectTransform::place_root(const Rect& local, Vec2 offset, Vec2 s, Canvas& canvas) {
    rect_ = local;
    offset_ = offset;
    scale_ = s;
    canvas_ = &canvas;
}

REGISTER_CLASS(RectTransform, "RectTransform") {
    b.field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchored_position", &RectTransform::anchored_position)
        .field("size_delta", &RectTransform::size_delta);
}

}  // namespace engine::ui
