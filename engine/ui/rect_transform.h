// Where a UI element sits inside its parent's rectangle: anchors (fractions of the parent's
// rectangle that the element's corners hang from), a pivot (the fraction of its own rectangle it
// is placed and scaled about), the pivot's offset from the anchors and the size beyond the
// anchors' span. The x and y of the object's Transform local scale scale the element and its
// children about the pivot; rotation and local position do not take part in UI layout.
//
// The UI system (ui_system.h) computes every rectangle once per frame and before each pointer
// event; the computed values below are those of that last layout. An element not under an
// enabled canvas, or under an inactive object, keeps the values of its last layout.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{};
    Vec2 size_delta{100, 100};

    // The element's rectangle in its own units, relative to its pivot.
    Rect rect() const { return rect_; }
    // The element's rectangle on the screen, in pixels.
    Rect screen_rect() const;
    Vec2 local_to_screen(Vec2 local) const { return offset_ + scale(local, scale_); }
    Vec2 screen_to_local(Vec2 screen) const { return unscale(screen - offset_, scale_); }
    // Screen pixels per local unit on each axis (the canvas scale times every local scale).
    Vec2 screen_scale() const { return scale_; }
    // The root canvas of the last layout that reached this element, or nullptr.
    Canvas* canvas() const { return canvas_.get(); }

    // Layout only: places the element in its parent's local rectangle, whose units reach the
    // screen through `parent_offset` and `parent_scale`.
    void place(const Rect& parent_rect, Vec2 parent_offset, Vec2 parent_scale, Canvas& canvas);
    // Layout only: the element fills the given screen area exactly (a canvas's own rectangle).
    void place_root(const Rect& local, Vec2 offset, Vec2 scale, Canvas& canvas);

private:
    Rect rect_{};
    Vec2 offset_{};
    Vec2 scale_{1, 1};
    Ref<Canvas> canvas_;
};

}  // namespace engine::ui
