// A widget the player operates (button, slider, input field, scrollbar). A widget that is not
// interactable still takes its events, so it blocks them from reaching what is below or above
// it, and ignores them. The direction helpers map a pointer to a position along the widget and
// place fill and handle rectangles for sliders and scrollbars.
#pragma once

#include <optional>

#include "engine/ui/rect_transform.h"
#include "engine/ui/widget.h"

namespace engine::ui {

enum class Direction { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Selectable : public Widget {
public:
    bool interactable = true;

protected:
    // The pointer's position along the widget's rectangle in `direction`, clamped to 0..1;
    // nullopt when the widget has no RectTransform or its rectangle has no length.
    std::optional<float> fraction_along(Vec2 screen, Direction direction) const;
    // Anchors `target` to span from `low` to `high` (0..1) along `direction` in its parent.
    static void span(RectTransform& target, Direction direction, float low, float high);
};

}  // namespace engine::ui
