// Wiring the front end's buttons as a scene author does: the arguments a bound command gets,
// two buttons of which one is chosen, and buttons that show or hide an object.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"

namespace game::menu_ui {

// Button arguments as the registry passes them.
engine::CommandArg int_arg(int value);
engine::CommandArg string_arg(std::string value);
engine::CommandArg object_arg(engine::GameObject& object);

// Two buttons of which one is in use (the control type): that one shows gold; pressing either
// moves the mark to it.
void choice_pair(engine::ui::Button& first, engine::ui::Button& second, bool first_chosen);

// Show or hide an object when the button is pressed.
void shows(engine::ui::Button& button, engine::GameObject& object);
void hides(engine::ui::Button& button, engine::GameObject& object);

}  // namespace game::menu_ui
