// The aids drawer of a driving screen (drive_screen.h makes it): the handle's two faces,
// "Open_Aids" while the drawer is closed and "Close_Aids" while it is open, and the drawer's body.
// While the bus is out of the player's hands - a boarding or a drop-off, when `in_hand` says no -
// the handle hides and the drawer closes with the other driving controls; whenever the screen it
// stands on goes, it closes too, so it always comes back closed.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class AidsDrawer final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> body, open_face, close_face;
    std::function<bool()> in_hand;  // none: the bus is always in hand while the screen is up

    void set_open(bool open);
    // Shows the handle's face for the drawer's state, or neither while the bus is not in hand.
    void refresh();

    void on_enable() override { refresh(); }
    void on_disable() override;
    void late_update() override { refresh(); }

    static void bind(engine::ClassBuilder<AidsDrawer>& b);
};

}  // namespace game
