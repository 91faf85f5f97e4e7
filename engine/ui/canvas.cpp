// Canvas scaling and the canvas's membership in the UI system while it is enabled.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

float Canvas::scale_for(Vec2 screen, float pixels_per_mm) const {
    float s = 1;
    if (scale_mode == ScaleMode::constant_pixel_size) {
        s = scale_factor;
    } else if (reference_resolution.x > 0 && reference_resolution.y > 0) {
        float wide = screen.x / reference_resolution.x;
        float high = screen.y / reference_resolution.y;
        switch (screen_match) {
            case ScreenMatch::match_width_or_height: {
                float t = std::clamp(match, 0.0f, 1.0f);
                // Equal but opposite ratios cancel out in log space: wide 2, high 0.5 and t 0.5
                // give 2^(1 - 2 * 0.5) = 1, where a linear blend would give 1.25. A ratio of zero
                // or less has no usable logarithm, so s stays 1.
                if (wide > 0 && high > 0)
                    s = std::exp2(std::log2(wide) + (std::log2(high) - std::log2(wide)) * t);
                break;
            }
            case ScreenMatch::expand:
                s = std::min(wide, high);
                break;
            case ScreenMatch::shrink:
                s = std::max(wide, high);
                break;
        }
        // Applied after the match, so it can only enlarge: 16 pixels per mm with min_unit_mm 0.1
        // lifts a scale of 1 to 1.6.
        if (pixels_per_mm > 0 && min_unit_mm > 0) s = std::max(s, pixels_per_mm * min_unit_mm);
    }
    // Canvas units are pixels divided by this result, so a zero, negative or non-finite scale must
    // not get out.
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

void Canvas::on_enable() {
    engine().system<UiSystem>().add_canvas(*this);
}

void Canvas::on_disable() {
    // Unlike on_enable, this copes with an engine that has no UiSystem and then does nothing.
    if (UiSystem* ui = engine().find_system<UiSystem>()) ui->remove_canvas(*this);
}

REGISTER_CLASS(Canvas, "Canvas") {
    b.field("render_mode", &Canvas::render_mode)
        .field("camera", &Canvas::camera)
        .field("sort_order", &Canvas::sort_order)
        .field("scale_mode", &Canvas::scale_mode)
        .field("scale_factor", &Canvas::scale_factor)
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("screen_match", &Canvas::screen_match)
        .field("match", &Canvas::match)
        .field("min_unit_mm", &Canvas::min_unit_mm);
}

}  // namespace engine::ui
