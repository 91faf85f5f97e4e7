// Listener lists for raw pointer events on an element that is not a button: pointer down, up
// and click, each an event of its own. It takes presses, so it blocks them like a button.
#pragma once

#include <array>

#include "engine/ui/ui_event.h"
#include "engine/ui/widget.h"

namespace engine::ui {

enum class TriggerEvent { pointer_down, pointer_up, pointer_click };

class EventTrigger : public Widget {
public:
    UiEvent<>& entry(TriggerEvent kind) { return entries_[std::size_t(kind)]; }

    bool takes_press() const override { return true; }

protected:
    void pointer_down(const PointerEvent&) override { run(TriggerEvent::pointer_down, "down"); }
    void pointer_up(const PointerEvent&) override { run(TriggerEvent::pointer_up, "up"); }
    void pointer_click(const PointerEvent&) override { run(TriggerEvent::pointer_click, "click"); }

private:
    void run(TriggerEvent kind, const char* name);

    std::array<UiEvent<>, 3> entries_;
};

}  // namespace engine::ui
