// A text input. A click focuses it (while interactable); the UI system then sends it the keys
// typed (ui_system.h) until it is submitted or a press lands anywhere else, which ends the edit
// and runs the end-edit listeners with the text. Every change of the text, by the player or
// through set_text, runs the value-changed listeners; the character limit counts code points
// and cuts longer texts. The text is shown in `text_component`, and `placeholder` is active
// exactly while the text is empty.
#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class InputField : public Selectable {
public:
    int character_limit = 0;  // 0: no limit
    Ref<Text> text_component;
    Ref<GameObject> placeholder;
    UiEvent<const std::string&> on_value_changed;
    UiEvent<const std::string&> on_end_edit;

    const std::string& text() const { return text_; }
    void set_text(std::string text) { set(std::move(text), true); }
    void set_text_without_notify(std::string text) { set(std::move(text), false); }
    bool focused() const;

    bool takes_press() const override { return true; }
    // Losing the active hierarchy drops the focus without ending the edit: nothing is notified
    // while a panel closes or a scene unloads.
    void on_disable() override;

protected:
    void pointer_click(const PointerEvent&) override;

private:
    void set(std::string text, bool notify);

    std::string text_;
};

}  // namespace engine::ui
