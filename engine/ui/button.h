// A button: a click on it, while it is interactable, runs its click listeners. Scene builders
// bind it to a command by name:
//   play.add_persistent_listener(menu_object, "Mainmenu", "Play");
//   level.add_persistent_listener(screen, "LevelSellection", "SelectLevel", level_arg);
// and game code adds functions with add_listener.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
public:
    UiEvent<> on_click;

    void add_listener(std::function<void()> listener) {
        on_click.add_listener(std::move(listener));
    }
    void add_persistent_listener(ListenerTarget target, std::string class_name, std::string command,
                                 CommandArg arg = {}) {
        on_click.add_persistent_listener(std::move(target), std::move(class_name),
                                         std::move(command), std::move(arg));
    }

    bool takes_press() const override { return true; }

protected:
    void pointer_click(const PointerEvent&) override;
};

}  // namespace engine::ui
