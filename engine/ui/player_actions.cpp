// Checks and pointer paths of the player's actions.
#include "engine/ui/player_actions.h"

#include <cstdio>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine::ui {

namespace {

std::string point_text(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.y));
    return buf;
}

// The widget of type W on the object (for press: any widget that takes presses), or an error.
template <class W>
W* find_widget(GameObject& object, const char* what, std::string& error) {
    // The first live match in component order wins. A disabled one is still returned, so that
    // reach() can report it as disabled.
    for (const auto& c : object.components()) {
        auto* w = dynamic_cast<W*>(c.get());
        if (!w || !w->alive()) continue;
        if constexpr (std::is_same_v<W, Widget>)
            if (!w->takes_press()) continue;
        return w;
    }
    error = object.path() + " has no " + what;
    return nullptr;
}

// Why the widget cannot be reached at its centre, or empty; sets `centre` when it can.
std::string reach(UiSystem& ui, Widget& widget, Vec2& centre) {
    GameObject& object = widget.game_object();
    if (!object.active_in_hierarchy()) {
        std::string why = object.path() + " is inactive";
        // Looks for the nearest switched-off ancestor, but only when the object itself is on;
        // otherwise the object is its own reason.
        for (Transform* t = object.transform().parent(); t && object.active_self(); t = t->parent())
            if (!t->game_object().active_self()) {
                why += " (" + t->game_object().path() + " is inactive)";
                break;
            }
        return why;
    }
    std::string name(widget.class_name().empty() ? "widget" : widget.class_name());
    if (!widget.enabled()) return "the " + name + " of " + object.path() + " is disabled";
    if (auto* s = dynamic_cast<Selectable*>(&widget); s && !s->interactable)
        return object.path() + " is not interactable";
    const RectTransform* rt = object.get_component<RectTransform>();
    if (!rt) return object.path() + " has no RectTransform";
    bool under_canvas = false;
    // Climbs to the root instead of stopping at the first canvas, so one disabled canvas among
    // nested ones is enough to fail.
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->game_object().get_component<Canvas>()) {
            if (!c->enabled()) return "the canvas " + c->game_object().path() + " is disabled";
            under_canvas = true;
        }
    if (!under_canvas) return object.path() + " is not under a canvas";
    // The rectangle read next is a result of layout, so layout has to run first.
    ui.layout();
    Rect r = rt->screen_rect();
    // Written before the last two checks, so it can be set even when an error is returned. Callers
    // use it only after an empty result.
    centre = r.center();
    Vec2 screen = ui.screen_size();
    if (r.empty()) return object.path() + " has no area on the screen";
    // Edges count as inside, so a centre exactly on the screen border passes.
    if (!Rect{{0, 0}, screen}.contains(centre))
        return object.path() + " is off the screen (its centre is at " + point_text(centre) + ")";
    return {};
}

std::string covered(GameObject& object, const PointerTarget& target, Vec2 at) {
    if (!target.hit) return object.path() + " is not hit at " + point_text(at);
    return object.path() + " is covered by " + target.hit->path() + " at " + point_text(at);
}

}  // namespace

// Stops after reach(): it neither picks nor clicks, so a covered widget still yields a point.
std::string press_point(UiSystem& ui, GameObject& object, Vec2& centre) {
    std::string error;
    Widget* widget = find_widget<Widget>(object, "widget that takes presses", error);
    if (!widget) return error;
    return reach(ui, *widget, centre);
}

std::string press(UiSystem& ui, GameObject& object) {
    std::string error;
    Widget* widget = find_widget<Widget>(object, "button", error);
    Vec2 centre;
    if (widget) error = reach(ui, *widget, centre);
    if (!error.empty()) return error;
    PointerTarget target = ui.pick(centre);
    // A covered button is logged, not returned as an error. The click below still goes to whatever
    // lies on top, and the caller gets an empty string.
    if (target.press != widget) {
        std::string reached = target.press ? target.press->game_object().path()
                              : target.hit ? target.hit->path() + " (no button)"
                                           : std::string("nothing");
        log_info("ui: press " + object.path() + ": the click at " + point_text(centre) +
                 " reached " + reached);
    }
    ui.click(centre);
    return {};
}

std::string slide(UiSystem& ui, GameObject& object, float value) {
    std::string error;
    Slider* slider = find_widget<Slider>(object, "Slider", error);
    Vec2 centre;
    if (slider) error = reach(ui, *slider, centre);
    if (!error.empty()) return error;
    PointerTarget target = ui.pick(centre);
    // Compares the drag target, not the press target, since a slider is worked by dragging. Once
    // it proves reachable, the value is set directly with no pointer movement.
    if (target.drag != slider) return covered(object, target, centre);
    slider->set_value(value);
    return {};
}

std::string type(UiSystem& ui, GameObject& object, std::string_view text) {
    std::string error;
    InputField* field = find_widget<InputField>(object, "InputField", error);
    Vec2 centre;
    if (field) error = reach(ui, *field, centre);
    if (!error.empty()) return error;
    PointerTarget target = ui.pick(centre);
    if (target.press != field) return covered(object, target, centre);
    ui.click(centre);
    // The click may run without giving focus, so this is checked before any text changes.
    if (ui.focused_field() != field) return object.path() + " did not take the focus";
    // Replaces the whole text in one call, so value-changed listeners see the final text and not
    // each key. The submit that follows ends the edit and runs the end-edit listeners.
    field->set_text(std::string(text));
    ui.submit();
    return {};
}

// Needs no widget on the object: a rectangle under an enabled canvas is enough, and the events go
// wherever the pointer path leads.
std::string drag(UiSystem& ui, GameObject& object, Vec2 delta, int steps,
                 const std::function<void()>& between) {
    if (!object.active_in_hierarchy()) return object.path() + " is inactive";
    const RectTransform* rt = object.get_component<RectTransform>();
    if (!rt) return object.path() + " has no RectTransform";
    Canvas* canvas = nullptr;
    // Overwritten on each find, so the outermost canvas remains, the one whose scaling applies to
    // nested canvases too.
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->game_object().get_component<Canvas>()) canvas = c;
    if (!canvas) return object.path() + " is not under a canvas";
    if (!canvas->enabled()) return "the canvas " + canvas->game_object().path() + " is disabled";
    ui.layout();
    Rect r = rt->screen_rect();
    Vec2 centre = r.center();
    if (r.empty()) return object.path() + " has no area on the screen";
    if (!Rect{{0, 0}, ui.screen_size()}.contains(centre))
        return object.path() + " is off the screen (its centre is at " + point_text(centre) + ")";
    PointerTarget target = ui.pick(centre);
    // A hit on a descendant counts as reaching the object, so a panel can be dragged by a picture
    // inside it.
    if (!target.hit ||
        (target.hit != &object && !target.hit->transform().is_child_of(object.transform())))
        return covered(object, target, centre);
    // The delta is in canvas units and the pointer in screen pixels: 100 units at scale 1.5 become
    // 150 pixels.
    Vec2 pixels = delta * ui.scale_of(*canvas);
    int moves = steps < 1 ? 1 : steps;
    ui.pointer_down(centre);
    // Runs once after the press and once after each move, but not after the release: four moves
    // make five calls.
    if (between) between();
    for (int i = 1; i <= moves; ++i) {
        // Each position is computed from the start, so rounding does not build up. With 150 pixels
        // and four moves the offsets are 37.5, 75, 112.5 and 150, and the release happens at the
        // last one.
        ui.pointer_move(centre + pixels * (float(i) / float(moves)));
        if (between) between();
    }
    ui.pointer_up(centre + pixels);
    return {};
}

}  // namespace engine::ui
