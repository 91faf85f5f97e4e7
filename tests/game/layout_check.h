// The layout check: what a player would see wrong on one screen at one window size, found from
// the UI layout alone (no drawing). After UiSystem::layout() at that size, every element shown
// (active, under an enabled canvas) is looked at in draw order, and each fault names both
// elements by their paths:
//   - two interactive elements (widgets that take presses or drags) overlap, or an element that
//     shows covers an interactive one drawn before it; an element and its own descendants do not
//     count, nor does a panel that covers the whole window (a backdrop is meant to);
//   - an interactive element, or a text's lines, reach outside the window;
//   - a text's lines do not fit its box at its font size (the font's own metrics), or its font
//     is smaller than `min_font_px` on the screen (checked where the caller asks for it);
//   - a widget that takes presses is narrower or lower than `min_control_px` on the screen
//     (checked where the caller asks for it: a thumb's width on a phone);
//   - a shown ad banner (on the ad service's canvas) covers any element of the screen under it.
// A page of a paged view that lies wholly outside its view is not on the screen: it is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/geometry.h"

namespace layout_check {

struct Options {
    float min_font_px = 0;     // 0: no size floor
    float min_control_px = 0;  // 0: no size floor
};

// One line per fault: "overlaps: A | B", "outside the window: A", ...
std::vector<std::string> faults(engine::Engine& e, engine::ui::Vec2 window, const Options& options);

}  // namespace layout_check
