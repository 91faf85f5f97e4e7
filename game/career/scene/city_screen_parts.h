// The driving screen's small makers, shared by the city's screen parts (gauges, map panel, start
// tip, sky buttons): an element placed from an anchor of its parent, a centred caption on it, and
// a plain blue button with a caption.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/career/scene/city_build.h"
#include "game/frontend/scene/frontend_ui.h"

namespace game::city {

inline GameObject& element(Build& b, std::string name, GameObject& parent, engine::ui::Vec2 at,
                           engine::ui::Vec2 size, engine::ui::Vec2 anchor = menu_ui::kCentre) {
    return menu_ui::element(b.e, std::move(name), parent, from_anchor(at, anchor), size, anchor);
}

inline engine::ui::Text& label(GameObject& o, std::string shown, int font_size) {
    auto& t = o.add_component<engine::ui::Text>();
    t.text = std::move(shown);
    t.font_size = font_size;
    t.alignment = engine::ui::TextAnchor::middle_center;
    t.raycast_target = false;
    return t;
}

inline engine::ui::Button& plain_button(Build& b, GameObject& parent, std::string name,
                                        std::string caption, engine::ui::Vec2 at,
                                        engine::ui::Vec2 size,
                                        engine::ui::Vec2 anchor = menu_ui::kCentre) {
    GameObject& o = element(b, std::move(name), parent, at, size, anchor);
    o.add_component<engine::ui::Image>().color = {0.15f, 0.35f, 0.75f, 0.9f};
    auto& button = o.add_component<engine::ui::Button>();
    label(element(b, "Label", o, {0, 0}, size), std::move(caption), 26);
    return button;
}

}  // namespace game::city
