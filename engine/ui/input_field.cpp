// Input field text, limit, display and focus.
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

// Keeps the text, its shown copy and the placeholder in step, while focus is held by the UI system
// alone and only asked for here.
bool InputField::focused() const {
    UiSystem* ui = engine().find_system<UiSystem>();
    return ui && ui->focused_field() == this;
}

void InputField::on_disable() {
    // Without the comparison, disabling this field would take the focus from another one.
    if (UiSystem* ui = engine().find_system<UiSystem>(); ui && ui->focused_field() == this)
        ui->drop_focus();
}

void InputField::pointer_click(const PointerEvent&) {
    if (interactable) engine().system<UiSystem>().focus(*this);
}

void InputField::set(std::string text, bool notify) {
    // The cut comes before the comparison, so typing past the limit is no change: with limit 3,
    // "abc" followed by "abcd" notifies nobody.
    if (character_limit > 0)
        text = std::string(first_code_points(text, std::size_t(character_limit)));
    bool changed = text != text_;
    text_ = std::move(text);
    if (Text* shown = text_component.get()) shown->text = text_;
    if (GameObject* hint = placeholder.get()) hint->set_active(text_.empty());
    // Comes last so that listeners find the display and placeholder already updated.
    if (changed && notify) on_value_changed.invoke("ui: " + describe() + " value changed", text_);
}

REGISTER_CLASS(InputField, "InputField") {
    b.also("Selectable");
    b.field<bool>("interactable", &InputField::interactable)
        .field("character_limit", &InputField::character_limit)
        .field("text_component", &InputField::text_component)
        .field("placeholder", &InputField::placeholder);
}

}  // namespace engine::ui
