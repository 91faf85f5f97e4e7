// A slider: a value between a minimum and a maximum (whole numbers only, if asked), moved by
// pressing and dragging along it. A change made by the player, or through set_value, runs the
// value-changed listeners with the new value; set_value_without_notify moves it silently. A
// value that does not change runs nothing. The optional fill and handle rectangles are anchored
// to show the value.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    Direction direction = Direction::left_to_right;
    Ref<RectTransform> fill_rect;    // spans from the start to the value
    Ref<RectTransform> handle_rect;  // sits at the value
    UiEvent<float> on_value_changed;

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // The value is clamped (and rounded) into the new range; listeners hear a change.
    void set_range(float min_value, float max_value);
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool whole);

    float value() const { return value_; }
    // 0 at the minimum, 1 at the maximum.
    float normalized_value() const;
    void set_value(float value) { set(value, true); }
    void set_value_without_notify(float value) { set(value, false); }

    bool takes_press() const override { return true; }
    bool takes_drag() const override { return true; }

protected:
    void pointer_down(const PointerEvent& e) override { follow(e.position); }
    void drag(const PointerEvent& e) override { follow(e.position); }

private:
    void set(float value, bool notify);
    void follow(Vec2 screen);
    void place_visuals();

    float min_ = 0, max_ = 1;
    bool whole_numbers_ = false;
    float value_ = 0;
};

}  // namespace engine::ui
