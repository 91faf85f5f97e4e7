// Scrollbar values, steps, pointer moves and the handle's anchoring.
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine::ui {

void Scrollbar::set_size(float size) {
    // NaN is caught first, as clamp would let it through.
    size_ = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
    place_handle();
}

void Scrollbar::set(float value, bool notify) {
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (number_of_steps > 1) {
        float steps = float(number_of_steps - 1);
        // With 5 steps the values lie 0.25 apart: 0.3 becomes round(1.2) / 4 = 0.25.
        value = std::round(value * steps) / steps;
    }
    bool changed = value != value_;
    // The value and the handle are updated before the listeners run, so a listener that reads the
    // scrollbar sees the new state.
    value_ = value;
    place_handle();
    if (changed && notify) on_value_changed.invoke("ui: " + describe() + " value changed", value_);
}

void Scrollbar::follow(Vec2 screen) {
    if (!interactable) return;
    auto t = fraction_along(screen, direction);
    if (!t) return;
    // The handle's centre can travel only 1 - size of the track. At size 0.2, a pointer at 0.3
    // gives (0.3 - 0.1) / 0.8 = 0.25. A handle filling the track has no travel and gives 0.
    float travel = 1 - size_;
    set(travel > 0 ? (*t - size_ / 2) / travel : 0.0f, true);
}

void Scrollbar::place_handle() {
    if (RectTransform* handle = handle_rect.get()) {
        float low = value_ * (1 - size_);
        span(*handle, direction, low, low + size_);
    }
}

REGISTER_CLASS(Scrollbar, "Scrollbar") {
    b.also("Selectable");
    b.field<bool>("interactable", &Scrollbar::interactable)
        .field("direction", &Scrollbar::direction)
        .field("handle_rect", &Scrollbar::handle_rect)
        .field("number_of_steps", &Scrollbar::number_of_steps);
}

}  // namespace engine::ui
