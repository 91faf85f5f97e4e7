// The front-end scenes' element makers (see frontend_ui.h).
#include "game/frontend/scene/frontend_ui.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game::menu_ui {

namespace ui = engine::ui;

// Makes a root object, created without a parent, for the other makers to hang their elements
// under; sizes and positions given to them are in units of the 1920 by 1080 reference area.
GameObject& canvas(engine::Engine& e, std::string name, int sort_order) {
    GameObject& o = e.create_object(std::move(name));
    o.add_component<ui::RectTransform>();
    auto& c = o.add_component<ui::Canvas>();
    c.reference_resolution = {1920, 1080};
    // The whole reference area stays on screen: a 4:3 window gets more room above and below, a
    // wide one more room at the sides.
    c.screen_match = ui::ScreenMatch::expand;
    c.sort_order = sort_order;
    return o;
}

// Both anchors are the same point, so the rectangle does not grow with its parent: `size` is its
// full size and `at` its offset from that point of the parent.
GameObject& element(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                    Vec2 anchor) {
    GameObject& o = e.create_object(std::move(name), &parent);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchor_min = anchor;
    rt.anchor_max = anchor;
    rt.anchored_position = at;
    rt.size_delta = size;
    return o;
}

// The anchors sit on opposite corners of the parent, so size_delta is a difference from the
// parent's size here, not a size; zero makes the element cover the parent exactly and follow it
// when it is resized.
GameObject& stretched(engine::Engine& e, std::string name, GameObject& parent) {
    GameObject& o = e.create_object(std::move(name), &parent);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 1};
    rt.size_delta = {0, 0};
    return o;
}

GameObject& panel(engine::Engine& e, std::string name, GameObject& parent, engine::Color backdrop) {
    GameObject& o = stretched(e, std::move(name), parent);
    o.add_component<ui::Image>().color = backdrop;
    return o;
}

GameObject& card(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                 engine::Color colour, Vec2 anchor) {
    GameObject& o = element(e, std::move(name), parent, at, size, anchor);
    o.add_component<ui::Image>().color = colour;
    return o;
}

// Builds on element() and returns the Text component, not its object, so that callers such as
// button() and input() can recolour it or link it afterwards.
ui::Text& text(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
               std::string shown, int font_size, Vec2 anchor) {
    auto& t = element(e, std::move(name), parent, at, size, anchor).add_component<ui::Text>();
    t.text = std::move(shown);
    t.font_size = font_size;
    t.color = colours::kText;
    t.alignment = ui::TextAnchor::middle_center;
    // Captions lie over buttons and input fields; as a raycast target the text would catch the
    // pointer in place of the control beneath it.
    t.raycast_target = false;
    return t;
}

ui::Image& picture(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                   std::string sprite, Vec2 anchor) {
    auto& image = element(e, std::move(name), parent, at, size, anchor).add_component<ui::Image>();
    image.sprite = std::move(sprite);
    image.raycast_target = false;
    return image;
}

// The Image gives the button its coloured face, which paint() later recolours. The caption is a
// child object named "Label"; with an empty caption no child is made, and callers may add their
// own content.
ui::Button& button(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                   std::string caption, engine::Color colour, Vec2 anchor) {
    GameObject& o = element(e, std::move(name), parent, at, size, anchor);
    o.add_component<ui::Image>().color = colour;
    auto& b = o.add_component<ui::Button>();
    if (!caption.empty()) {
        // The font takes 42% of the button's height, capped at 48: a height of 100 gives 42, while
        // 120 would give 50.4 and is held to 48.
        int font = int(std::min(size.y * 0.42f, 48.0f));
        ui::Text& label =
            text(e, "Label", o, {0, 0}, {size.x - 16, size.y - 8}, std::move(caption), font);
        // Light buttons carry dark captions.
        if (colour.r + colour.g + colour.b > 1.8f) label.color = {0.1f, 0.1f, 0.14f, 1};
    }
    return b;
}

// Three layers make the slider: the track on the object itself, a fill stretched over it and a
// square handle. Fill and handle are handed to the Slider through fill_rect and handle_rect, and
// neither is a raycast target, so the pointer meets the track that carries the Slider.
ui::Slider& slider(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = element(e, std::move(name), parent, at, size);
    o.add_component<ui::Image>().color = {0.25f, 0.3f, 0.42f, 1};
    auto& s = o.add_component<ui::Slider>();
    GameObject& fill = stretched(e, "Fill", o);
    auto& fill_image = fill.add_component<ui::Image>();
    fill_image.color = colours::kButton;
    fill_image.raycast_target = false;
    s.fill_rect = fill.get_component<ui::RectTransform>();
    // The handle is 1.4 times as high as the track, so it stands out above and below: a track 30
    // high gets a handle of 42 by 42.
    GameObject& handle = element(e, "Handle", o, {0, 0}, {size.y * 1.4f, size.y * 1.4f});
    auto& knob = handle.add_component<ui::Image>();
    knob.color = colours::kText;
    knob.raycast_target = false;
    s.handle_rect = handle.get_component<ui::RectTransform>();
    return s;
}

ui::InputField& input(engine::Engine& e, std::string name, GameObject& parent, Vec2 at, Vec2 size,
                      std::string hint) {
    GameObject& o = element(e, std::move(name), parent, at, size);
    o.add_component<ui::Image>().color = {0.95f, 0.95f, 0.97f, 1};
    auto& field = o.add_component<ui::InputField>();
    // The same number as profile::kNameLetters but written out separately, so a change to the
    // longest name has to be made in both places.
    field.character_limit = 16;
    ui::Text& shown = text(e, "Text", o, {0, 0}, {size.x - 40, size.y - 10}, "", 44);
    shown.color = {0.08f, 0.1f, 0.16f, 1};
    ui::Text& placeholder =
        text(e, "Placeholder", o, {0, 0}, {size.x - 40, size.y - 10}, std::move(hint), 40);
    placeholder.color = {0.45f, 0.47f, 0.52f, 1};
    // The field is linked to its typed text as a component but to its hint as a whole game object.
    field.text_component = &shown;
    field.placeholder = &placeholder.game_object();
    return field;
}

// `kind` says which member carries the value, so the two are set together here and in the makers
// below.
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

// Relies on the layout button() makes: the face is an Image on the button's own object and the
// caption is its first child. A missing part is skipped, so a button without a caption still
// changes its face.
void paint(ui::Button& button, bool chosen) {
    GameObject& o = button.game_object();
    if (auto* image = o.get_component<ui::Image>())
        image->color = chosen ? colours::kGold : colours::kButton;
    if (o.transform().child_count() > 0)
        if (auto* label = o.transform().child(0).game_object().get_component<ui::Text>())
            label->color = chosen ? engine::Color{0.1f, 0.1f, 0.14f, 1} : colours::kText;
}

}  // namespace

// Keeps exactly one of the two buttons highlighted, by colour alone: the listeners store no
// choice, so the setting itself needs listeners of its own.
void choice_pair(ui::Button& first, ui::Button& second, bool first_chosen) {
    engine::Ref<ui::Button> a = &first, b = &second;
    first.add_listener([a, b] {
        // The listener holds Refs because it outlives this call; if either button is gone, neither
        // is repainted.
        if (!a || !b) return;
        paint(*a, true);
        paint(*b, false);
    });
    second.add_listener([a, b] {
        if (!a || !b) return;
        paint(*b, true);
        paint(*a, false);
    });
    // The opening state is painted directly, without pressing a button, so no other listener runs
    // because of it.
    paint(first, first_chosen);
    paint(second, !first_chosen);
}

// Adds to the button's listeners, so one button can be given both shows() and hides() to swap one
// panel for another. The Ref is tested at each press, since the object may be gone by then.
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
