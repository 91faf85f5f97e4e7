// The driving screens' speed gauge, one look for the city and the off-road screens: a round dial
// whose green ring fills with the bus's speed (SpeedFillUI), the speed in large figures in its
// middle and "km/h" under them. Positions are canvas units of the 1920 × 1080 reference from
// `anchor` (a fraction of the parent's rectangle).
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/geometry.h"
#include "engine/ui/ui_maker.h"

namespace game {

class SpeedFillUI;

// The white disc, soft at its rim, that dials and map marks are drawn with.
inline constexpr const char* kDialSprite = "gauge_face";
void add_dial_texture(engine::Engine& e);

inline constexpr engine::ui::Vec2 kSpeedGaugeSize{200, 200};
SpeedFillUI& add_speed_gauge(const engine::ui::UiMaker& ui, engine::GameObject& parent,
                             engine::ui::Vec2 at, engine::ui::Vec2 anchor);

}  // namespace game
