// What the front-end scene builders share: a canvas laid out for a 1920 × 1080 reference screen
// that keeps the whole reference area visible at any window shape (1280 × 720 and 1560 × 720 show
// every control, the wider screen with more room at the sides; 1024 × 768 with more room above
// and below), and small makers for the elements the screens are made of. Positions are canvas
// units from the anchor (the parent's centre unless told otherwise), y up. Buttons are at least
// 110 units tall, a thumb's width on a phone. Banners take the top middle (the garage, settings
// and level selection) or the bottom (the main panel), a band 120 units tall and 768 wide at any
// window shape (the ad screen keeps its whole area visible too): titles sit below the first,
// and the main panel's buttons above the second.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/geometry.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game::menu_ui {

using engine::GameObject;
using engine::ui::Vec2;

namespace colours {
inline constexpr engine::Color kBackdrop{0.07f, 0.1f, 0.18f, 1};
inline constexpr engine::Color kShade{0, 0, 0, 0.72f};
inline constexpr engine::Color kCard{0.12f, 0.17f, 0.3f, 0.96f};
inline constexpr engine::Color kButton{0.15f, 0.42f, 0.85f, 1};
inline constexpr engine::Color kGo{0.16f, 0.66f, 0.32f, 1};
inline constexpr engine::Color kWarn{0.86f, 0.3f, 0.22f, 1};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.2f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
}  // namespace colours

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
inline constexpr Vec2 kLeft{0, 0.5f}, kRight{1, 0.5f};

GameObject& canvas(engine::Engine& e, std::string name, int sort_order = 0);
GameObject& element(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                    Vec2 anchor = kCentre);
// Fills its parent.
GameObject& stretched(engine::Engine& e, std::string name, GameObject& parent);
// A full-screen panel whose backdrop takes the pointer from what lies below.
GameObject& panel(engine::Engine& e, std::string name, GameObject& parent, engine::Color backdrop);
// A card: a coloured box that takes the pointer.
GameObject& card(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                 engine::Color colour = colours::kCard, Vec2 anchor = kCentre);
engine::ui::Text& text(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                       std::string shown, int font_size = 40, Vec2 anchor = kCentre);
engine::ui::Image& picture(engine::Engine& e, std::string name, GameObject& parent, Vec2 at,
                           Vec2 size, std::string sprite, Vec2 anchor = kCentre);
// A button with a caption ("" for none) that fits its box.
engine::ui::Button& button(engine::Engine& e, std::string name, GameObject& parent, Vec2 at,
                           Vec2 size, std::string caption, engine::Color colour = colours::kButton,
                           Vec2 anchor = kCentre);
engine::ui::Slider& slider(engine::Engine& e, std::string name, GameObject& parent, Vec2 at,
                           Vec2 size);
engine::ui::InputField& input(engine::Engine& e, std::string name, GameObject& parent, Vec2 at,
                              Vec2 size, std::string hint);

// Button arguments as the registry passes them.
engine::CommandArg int_arg(int value);
engine::CommandArg string_arg(std::string value);
engine::CommandArg object_arg(GameObject& object);

// Two buttons of which one is in use (the control type): that one shows gold; pressing either
// moves the mark to it.
void choice_pair(engine::ui::Button& first, engine::ui::Button& second, bool first_chosen);

// Wiring a button as a scene author does: show or hide an object when it is pressed.
void shows(engine::ui::Button& button, GameObject& object);
void hides(engine::ui::Button& button, GameObject& object);

}  // namespace game::menu_ui
