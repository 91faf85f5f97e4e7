// Paging, swipes and the scrollbar link of the scroll view.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine::ui {

int ScrollView::page_count() const {
    RectTransform* c = content.get();
    return c ? int(c->transform().child_count()) : 0;
}

void ScrollView::set_page(int page) {
    // With no pages the upper bound is held at 0, since clamp needs its bounds in order.
    page_ = std::clamp(page, 0, std::max(page_count() - 1, 0));
    move_to(float(page_));
}

float ScrollView::view_width() const {
    const RectTransform* rt = game_object().get_component<RectTransform>();
    return rt ? rt->rect().width() : 0.0f;
}

float ScrollView::drag_distance(const PointerEvent& e) const {
    const RectTransform* rt = game_object().get_component<RectTransform>();
    if (!rt) return 0;
    // Both points go through the same conversion, so the distance is in the view's units at any
    // screen scale; it is negative for a drag to the left.
    return rt->screen_to_local(e.position).x - rt->screen_to_local(e.press_position).x;
}

void ScrollView::begin_drag(const PointerEvent&) {
    drag_start_page_ = page_;
    drag_start_position_ = position_;
}

void ScrollView::drag(const PointerEvent& e) {
    float width = view_width();
    // Measured from the start of the drag, not from the last move: in a view 300 wide, a drag of
    // -150 from position 1 gives 1.5. A view without width is left alone, which avoids dividing by
    // zero.
    if (width > 0) move_to(drag_start_position_ - drag_distance(e) / width);
}

void ScrollView::end_drag(const PointerEvent& e) {
    if (!snap_to_pages) return;
    float moved = drag_distance(e);
    int page = drag_start_page_;
    // Counts from the page where the drag began, so even a very long swipe turns one page;
    // set_page clamps at the ends.
    if (moved <= -swipe_threshold) ++page;
    if (moved >= swipe_threshold) --page;
    set_page(page);
}

void ScrollView::move_to(float position) {
    float last = float(std::max(page_count() - 1, 0));
    position_ = std::clamp(position, 0.0f, last);
    if (Scrollbar* bar = scrollbar.get()) {
        bar->set_value(last > 0 ? position_ / last : 0.0f);
        // Read back because the scrollbar may have snapped the value to its steps. Storing the
        // unsnapped value would make place_content take the view's own write for someone else's
        // move.
        pushed_value_ = bar->value();
    }
}

void ScrollView::place_content() {
    float last = float(std::max(page_count() - 1, 0));
    Scrollbar* bar = scrollbar.get();
    // The initial -1 lies outside the scrollbar's 0 to 1, so unless the view has moved first, the
    // first layout adopts the scrollbar's value.
    if (bar && bar->value() != pushed_value_) {
        pushed_value_ = bar->value();
        position_ = pushed_value_ * last;
        page_ = int(std::lround(position_));
    }
    // Pages may have been removed since the last layout, so both are clamped again.
    position_ = std::clamp(position_, 0.0f, last);
    page_ = std::clamp(page_, 0, int(last));
    if (RectTransform* c = content.get()) c->anchored_position.x = -position_ * view_width();
}

REGISTER_CLASS(ScrollView, "ScrollView") {
    b.field("content", &ScrollView::content)
        .field("scrollbar", &ScrollView::scrollbar)
        .field("swipe_threshold", &ScrollView::swipe_threshold)
        .field("snap_to_pages", &ScrollView::snap_to_pages);
}

}  // namespace engine::ui
