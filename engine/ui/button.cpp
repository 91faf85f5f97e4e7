// Button clicks.
#include "engine/ui/button.h"

#include "engine/core/registry.h"

namespace engine::ui {

// Runs the click listeners if the button is interactable at that moment, under a label naming this
// button.
void Button::pointer_click(const PointerEvent&) {
    if (interactable) on_click.invoke("ui: " + describe() + " click");
}

REGISTER_CLASS(Button, "Button") {
    b.also("Selectable");
    b.field<bool>("interactable", &Button::interactable);
}

}  // namespace engine::ui
