// What the builders of the reward panels share: small makers of UI elements (each object named
// after the behaviour field it fills) and the pictures the panels draw with, generated once per
// engine into the texture library: the wheel's face from its sectors, its pointer, coins, seats
// and the calendar's day cards.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/geometry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/scene_parts.h"

namespace game::rewards_ui {

using engine::GameObject;
using engine::ui::Vec2;

inline constexpr engine::Color kButtonColor{0.96f, 0.62f, 0.12f, 1};
inline constexpr engine::Color kPanelColor{0.07f, 0.11f, 0.22f, 0.96f};

using parts::indexed;  // "images[3]": the object that fills entry 3 of a list field

GameObject& element(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size);
// Fills its parent's rectangle.
GameObject& stretched(engine::Engine& e, std::string name, GameObject& parent);
engine::ui::Image& image(engine::Engine& e, std::string name, GameObject& parent, Vec2 at,
                         Vec2 size, std::string sprite, engine::Color tint = {});
engine::ui::Text& text(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                       std::string shown, int font_size = 36, engine::Color color = {});
// A full-screen panel whose backdrop takes the pointer from what lies below.
GameObject& panel(engine::Engine& e, std::string name, GameObject& parent, engine::Color backdrop);
// A labelled button (its label is the child "Label").
engine::ui::Button& button(engine::Engine& e, std::string name, GameObject& parent, Vec2 at,
                           Vec2 size, std::string label, engine::Color color = kButtonColor);

// ------------------------------------------------------------------ generated pictures

// One sector of the wheel's face, clockwise from the top, in degrees.
struct FaceSector {
    float from, to;
    engine::Color color;
};

// The wheel's face: its sectors on a disc with a rim and a hub, under the sprite name returned.
std::string add_wheel_face(engine::Engine& e, const std::vector<FaceSector>& sectors);
// Fixed pictures: "reward_pointer", "reward_coin", "reward_seat", "reward_card", "reward_lock",
// "reward_locked_card", "reward_tick", "reward_disc".
void add_reward_pictures(engine::Engine& e);

}  // namespace game::rewards_ui
