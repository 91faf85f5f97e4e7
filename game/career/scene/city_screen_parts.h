// The driving screen's plain button, shared by the city's screen parts (the map panel, the sky
// buttons of the pause panel): the city's button look with its caption at one size.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "game/career/scene/city_build.h"
#include "game/common/ui_theme.h"

namespace game::city {

inline engine::ui::Button& plain_button(Build& b, GameObject& parent, std::string name,
                                        std::string caption, engine::ui::Vec2 at,
                                        engine::ui::Vec2 size,
                                        engine::ui::Vec2 anchor = engine::ui::kCentre) {
    engine::ui::ButtonStyle style = ui_theme().city_button;
    style.caption_scale = 0;
    style.caption_max = 26;
    return b.ui.button(std::move(name), parent, from_anchor(at, anchor), size, std::move(caption),
                       style, anchor);
}

}  // namespace game::city
