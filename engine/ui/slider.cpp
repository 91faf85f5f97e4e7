// Slider values, pointer moves and the anchoring of the fill and handle.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine::ui {

void Slider::set_range(float min_value, float max_value) {
    min_ = min_value;
    max_ = max_value;
    set(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    set(value_, true);
}

float Slider::normalized_value() const {
    float length = max_ - min_;
    // Also works for a range whose minimum is above its maximum: from 10 to 0, the value 4 gives
    // -6 / -10 = 0.6. An empty range gives 0.
    return length == 0 ? 0.0f : std::clamp((value_ - min_) / length, 0.0f, 1.0f);
}

void Slider::set(float value, bool notify) {
    if (std::isnan(value)) value = min_;
    // The bounds are sorted because clamp needs them in order and set_range accepts them either
    // way round.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (whole_numbers_) value = std::round(value);
    bool changed = value != value_;
    value_ = value;
    // Runs even when the value is unchanged, since a new range moves the place at which the same
    // value is shown.
    place_visuals();
    if (changed && notify) on_value_changed.invoke("ui: " + describe() + " value changed", value_);
}

void Slider::follow(Vec2 screen) {
    if (!interactable) return;
    // A range of 10 to 20 with the pointer a quarter along gives 12.5.
    if (auto t = fraction_along(screen, direction)) set(min_ + (max_ - min_) * *t, true);
}

void Slider::place_visuals() {
    float t = normalized_value();
    if (RectTransform* fill = fill_rect.get()) span(*fill, direction, 0, t);
    // Both anchors sit at the value, so the handle's length along the slider comes from its own
    // size_delta.
    if (RectTransform* handle = handle_rect.get()) span(*handle, direction, t, t);
}

REGISTER_CLASS(Slider, "Slider") {
    b.also("Selectable");
    b.field<bool>("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("fill_rect", &Slider::fill_rect)
        .field("handle_rect", &Slider::handle_rect);
}

}  // namespace engine::ui
