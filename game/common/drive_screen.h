// What the city and off-road driving screens share: icon buttons, the column of controls always at
// hand down the left edge (the aids drawer's handle, the horn, the engine, the lamps and a place
// kept for the camera) and the aids drawer beside it, a box of icon buttons that the handle opens
// and closes. Closed at the start, so the view and the waiting passengers stay clear. And the
// driving controls in one look: the steering (two arrows to hold or a wheel to drag) in the
// bottom-left corner under the left thumb, the pedals and the D/R gear switch above the brake in
// the bottom-right one under the right thumb. Positions are canvas units of the 1920 × 1080
// reference, from the corner each group hangs from, so at any window shape each group keeps to
// its corner and its parts stay together.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/geometry.h"
#include "engine/ui/switch_panel.h"
#include "engine/ui/ui_maker.h"
#include "kit/vehicle/driver_input.h"

namespace game::drive {

// A driving aid's button: its icon (drive_icons.h) above its caption, the child "Label", which
// names what a press does. `lit` gives it the look of a switch that is on.
struct IconButton {
    const char* name;
    const char* icon;
    std::string caption;
    bool lit = false;
};

inline constexpr engine::ui::Vec2 kIconButtonSize{120, 110};

engine::ui::Button& icon_button(const engine::ui::UiMaker& ui, engine::GameObject& parent,
                                const IconButton& button, engine::ui::Vec2 at,
                                engine::ui::Vec2 anchor = engine::ui::kCentre);

// The places in the column down the left edge, from the top (anchored top-left).
enum class AtHand { drawer, horn, engine, lamps, camera };
engine::ui::Vec2 at_hand(AtHand place);

// The drawer under `parent`: its handle ("Open_Aids" / "Close_Aids", lit while open) at the
// column's top, and its body "Aids", closed, holding `rows` rows of three icon buttons beside
// the column. `parent` gets the AidsDrawer that keeps them: hidden and closed while `in_hand`
// fails (none: while `parent` is up), closed whenever `parent` goes.
struct Drawer {
    engine::GameObject& body;
    engine::ui::SwitchPanel& switches;  // the body's
};
Drawer aids_drawer(const engine::ui::UiMaker& ui, engine::GameObject& parent, int rows,
                   std::function<bool()> in_hand = nullptr);
// The place of the drawer's `slot`-th button (row by row from the top left), in the body.
engine::ui::Vec2 drawer_slot(int slot);

// The steering under `parent`: "Steer_Buttons" with "Steer_Left" and "Steer_Right" to hold, and
// the "Steering_Wheel" to drag round; `parent` shows the one of the vehicle kit's control type.
// Both drive the bus through `touch`.
void steering_controls(const engine::ui::UiMaker& ui, engine::GameObject& parent,
                       const std::shared_ptr<kit::HeldInput>& touch);

enum class Pedal { brake, race };
// The pedal's picture while it is let go (entry 0) and held down (entry 1).
const std::vector<std::string>& pedal_sprites(Pedal pedal);
// A pedal under `parent`, "Brake" or "Race", in its place from the bottom-right corner: held,
// it shows pressed and holds the brake or the throttle through `touch`; let go, neither. The
// trigger is there for more listeners.
engine::ui::EventTrigger& pedal_control(const engine::ui::UiMaker& ui, engine::GameObject& parent,
                                        Pedal pedal, const std::shared_ptr<kit::HeldInput>& touch);
// The D/R gear switch, "Gear", just above the brake pedal.
engine::ui::Button& gear_control(const engine::ui::UiMaker& ui, engine::GameObject& parent);

}  // namespace game::drive
