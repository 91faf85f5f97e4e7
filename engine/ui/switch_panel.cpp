/*
 * Keeps each pair of buttons in step with a yes-or-no test by showing one button and hiding the
 * other: when the pair is added, after a press and at every refresh, changing only objects whose
 * active state is wrong.
 */
#include "engine/ui/switch_panel.h"

#include <memory>

#include "engine/core/registry.h"
#include "engine/ui/button.h"

namespace engine::ui {

void SwitchPanel::add(Button& turn_on, Button& turn_off, std::function<bool()> is_on) {
    switches_.push_back({&turn_on.game_object(), &turn_off.game_object(), std::move(is_on)});
    // A press refreshes after the button's own command has run.
    Ref<SwitchPanel> self = this;
    auto after_press = [self] {
        if (self) self->refresh();
    };
    turn_on.add_listener(after_press);
    turn_off.add_listener(after_press);
    refresh();
}

void SwitchPanel::add(Button& turn_on, Button& turn_off, bool starts_on) {
    auto on = std::make_shared<bool>(starts_on);
    // Added before the refreshing listeners that the other add() appends, so the shared bool is
    // already up to date when the press makes the panel ask the test.
    turn_on.add_listener([on] { *on = true; });
    turn_off.add_listener([on] { *on = false; });
    add(turn_on, turn_off, [on] { return *on; });
}

void SwitchPanel::refresh() {
    for (const Switch& s : switches_) {
        if (!s.turn_on || !s.turn_off || !s.is_on) continue;
        bool on = s.is_on();
        if (s.turn_on->active_self() == on) s.turn_on->set_active(!on);
        if (s.turn_off->active_self() != on) s.turn_off->set_active(on);
    }
}

REGISTER_CLASS(SwitchPanel, "SwitchPanel") {}

}  // namespace engine::ui
