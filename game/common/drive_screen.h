// What the city and off-road driving screens share: icon buttons, the column of controls always at
// hand down the left edge (the aids drawer's handle, the horn, the engine, the lamps and a place
// kept for the camera) and the aids drawer beside it, a box of icon buttons that the handle opens
// and closes. Closed at the start, so the view and the waiting passengers stay clear. Positions
// are canvas units of the 1920 × 1080 reference, from the parent's top-left corner, so at any
// window shape the column hugs the screen's left edge where the left thumb is.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/geometry.h"
#include "engine/ui/switch_panel.h"
#include "engine/ui/ui_maker.h"

namespace game::drive {

// A driving aid's button: its icon (drive_icons.h) above its caption, the child "Label", which
// names what a press does. `lit` gives it the look of a switch that is on.
struct IconButton {
    const char* name;
    const char* icon;
    std::string caption;
    bool lit = false;
};

inline constexpr engine::ui::Vec2 kIconButtonSize{140, 110};

engine::ui::Button& icon_button(const engine::ui::UiMaker& ui, engine::GameObject& parent,
                                const IconButton& button, engine::ui::Vec2 at,
                                engine::ui::Vec2 anchor = engine::ui::kCentre);

// The places in the column down the left edge, from the top (anchored top-left).
enum class AtHand { drawer, horn, engine, lamps, camera };
engine::ui::Vec2 at_hand(AtHand place);

// The drawer under `parent`: its handle (the switch "Open_Aids" / "Close_Aids", lit while open) at
// the column's top, and its body "Aids", closed, holding `rows` rows of three icon buttons
// beside the column. The handle's switch joins `handles`.
struct Drawer {
    engine::GameObject& body;
    engine::ui::SwitchPanel& switches;  // the body's
};
Drawer aids_drawer(const engine::ui::UiMaker& ui, engine::GameObject& parent,
                   engine::ui::SwitchPanel& handles, int rows);
// The place of the drawer's `slot`-th button (row by row from the top left), in the body.
engine::ui::Vec2 drawer_slot(int slot);

}  // namespace game::drive
