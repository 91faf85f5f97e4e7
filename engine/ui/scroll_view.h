// A horizontally paged view. The pages are the children of `content`, each as wide as the view,
// side by side; anchor the content's left edge to the view's left edge. The view owns the
// content's anchored x: -position × view width, with the position in pages (0 at the first).
//
// A drag moves the content with the pointer; on release, a drag longer than swipe_threshold
// (in the view's units) turns exactly one page, left drags to the next page, right drags to the
// previous one, never past either end, and a shorter drag goes back to the page it started on.
// The view snaps to the page at once. A linked scrollbar shows the position (0 at the first
// page, 1 at the last) and, when something else moves the scrollbar, the view follows it and
// its current page becomes the nearest one.
//
// With snap_to_pages off the view turns no page by itself: a drag moves it freely and on
// release it stays where the drag left it, for a behaviour that eases it through the scrollbar.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class ScrollView : public Widget {
public:
    Ref<RectTransform> content;
    Ref<Scrollbar> scrollbar;
    float swipe_threshold = 50;
    bool snap_to_pages = true;

    int page_count() const;
    int current_page() const { return page_; }
    // Clamped to the pages there are; snaps at once.
    void set_page(int page);
    // In pages, fractional while a drag is under way.
    float position() const { return position_; }

    bool takes_drag() const override { return true; }

    // Layout only (once the view's own rectangle is placed, before its children): follows a
    // scrollbar moved by someone else and places the content.
    void place_content();

protected:
    void begin_drag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void end_drag(const PointerEvent& e) override;

private:
    float drag_distance(const PointerEvent& e) const;
    float view_width() const;
    void move_to(float position);

    float position_ = 0;
    int page_ = 0;
    int drag_start_page_ = 0;
    float drag_start_position_ = 0;
    float pushed_value_ = -1;  // the scrollbar value the view wrote last
};

}  // namespace engine::ui
