// The player's hand, for scenarios, tests and the autopilot: using a widget as a player would,
// through the pointer at the centre of the widget's rectangle on the screen. Each returns why
// the widget cannot be used (empty on success): it is gone, inactive, disabled, not
// interactable, without a RectTransform, not under an enabled canvas, or off the screen.
//
// press: a click at the centre. When something else lies on top there, that gets the click and
//        the widget nothing; one info line says what the click reached.
// slide: a drag of the slider to `value`; its value-changed listeners run. A slider covered at
//        its centre cannot be dragged: an error, and nothing receives anything.
// type:  a click that focuses the input field, its whole text replaced by `text`, then submit:
//        its value-changed and end-edit listeners run. Covered: as for slide.
// drag:  the pointer pressed at the centre of any element (its rectangle, under an enabled
//        canvas, on the screen), moved by `delta` canvas units in `steps` equal moves and
//        released there; `between` runs after the press and after each move (a caller runs
//        frames there, so per-frame readers of the pointer see the drag under way). Whatever the
//        UI system finds there takes the events, as for a player's finger; when the top-most
//        thing at the centre is neither the element nor inside it, an error and no press.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

std::string press(UiSystem& ui, GameObject& object);
// Where a press of the object's widget lands (the centre of its rectangle on the screen), for a
// hand that sends its own pointer events; why it cannot be pressed, or empty.
std::string press_point(UiSystem& ui, GameObject& object, Vec2& centre);
std::string slide(UiSystem& ui, GameObject& object, float value);
std::string type(UiSystem& ui, GameObject& object, std::string_view text);
std::string drag(UiSystem& ui, GameObject& object, Vec2 delta, int steps,
                 const std::function<void()>& between);

}  // namespace engine::ui
