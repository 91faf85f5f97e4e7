// The base of every UI element that answers the pointer. The UI system (ui_system.h) finds the
// top-most raycast target under the pointer and sends each event to the nearest enabled widget
// on that object or above it (up to its canvas) that takes the event: presses (down, up,
// click) and drags are looked up separately, so a drag that starts on a button inside a scroll
// view moves the view. A widget is itself a raycast target over its rectangle.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

class UiSystem;

struct PointerEvent {
    Vec2 position;        // screen pixels
    Vec2 press_position;  // where the finger went down
    int finger = 0;       // 0: the mouse; 1 and up: fingers on a touch screen
};

class Widget : public Behaviour {
public:
    virtual bool takes_press() const { return false; }
    virtual bool takes_drag() const { return false; }

protected:
    friend class UiSystem;
    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&) {}
    virtual void pointer_click(const PointerEvent&) {}
    virtual void begin_drag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void end_drag(const PointerEvent&) {}
};

}  // namespace engine::ui
