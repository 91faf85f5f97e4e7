// A scrollbar: a value from 0 to 1 and a handle whose length is `size` of the track, dragged
// along it (the handle's centre follows the pointer). With two or more steps the value snaps
// to them. Listeners hear every change of the value, as for a slider.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Scrollbar : public Selectable {
public:
    Direction direction = Direction::left_to_right;
    Ref<RectTransform> handle_rect;
    int number_of_steps = 0;  // 0 or 1: any value
    UiEvent<float> on_value_changed;

    float value() const { return value_; }
    void set_value(float value) { set(value, true); }
    void set_value_without_notify(float value) { set(value, false); }
    float size() const { return size_; }
    // Clamped to 0..1.
    void set_size(float size);

    bool takes_press() const override { return true; }
    bool takes_drag() const override { return true; }

protected:
    void pointer_down(const PointerEvent& e) override { follow(e.position); }
    void drag(const PointerEvent& e) override { follow(e.position); }

private:
    void set(float value, bool notify);
    void follow(Vec2 screen);
    void place_handle();

    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace engine::ui
