// The front end's button wiring (see menu_wiring.h).
#include "game/frontend/scene/menu_wiring.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/ui_theme.h"

namespace game::menu_ui {

namespace ui = engine::ui;
using engine::GameObject;

// Only the kind and the matching value are set; the other members keep their defaults, so the kind
// has to agree with the member filled here.
engine::CommandArg int_arg(int value) {
    engine::CommandArg a;
    a.kind = engine::ArgKind::integer;
    a.integer = value;
    return a;
}

engine::CommandArg string_arg(std::string value) {
    engine::CommandArg a;
    a.kind = engine::ArgKind::string;
    a.string = std::move(value);
    return a;
}

engine::CommandArg object_arg(GameObject& object) {
    engine::CommandArg a;
    a.kind = engine::ArgKind::object;
    a.object = &object;
    return a;
}

namespace {

// Recolours the button's own Image and the label under it. A button lacking either part keeps the
// rest of its look, so icon-only buttons work too.
void paint(ui::Button& button, bool chosen) {
    GameObject& o = button.game_object();
    if (auto* image = o.get_component<ui::Image>())
        image->color = chosen ? colours::kGold : ui_theme().button.face;
    // The label has to be child 0: a Text placed later among the children is not recoloured.
    if (o.transform().child_count() > 0)
        if (auto* label = o.transform().child(0).game_object().get_component<ui::Text>())
            label->color = chosen ? ui_theme().dark_text : ui_theme().text;
}

}  // namespace

void choice_pair(ui::Button& first, ui::Button& second, bool first_chosen) {
    // The listeners run long after this function has returned, so they copy these Refs and test
    // them at each press.
    engine::Ref<ui::Button> a = &first, b = &second;
    first.add_listener([a, b] {
        if (!a || !b) return;
        paint(*a, true);
        paint(*b, false);
    });
    second.add_listener([a, b] {
        if (!a || !b) return;
        paint(*b, true);
        paint(*a, false);
    });
    // Sets the starting colours directly, without running a listener.
    paint(first, first_chosen);
    paint(second, !first_chosen);
}

// Not a toggle: a second press leaves the object shown.
void shows(ui::Button& button, GameObject& object) {
    engine::Ref<GameObject> target = &object;
    button.add_listener([target] {
        if (target) target->set_active(true);
    });
}

void hides(ui::Button& button, GameObject& object) {
    engine::Ref<GameObject> target = &object;
    button.add_listener([target] {
        if (target) target->set_active(false);
    });
}

}  // namespace game::menu_ui
