// Layout, hit testing and input dispatch of the UI system.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {

// A canvas below another canvas is an element of the outer one.
bool is_root(const Canvas& canvas) {
    Transform* parent = canvas.transform().parent();
    // The search starts at the parent, so the canvas cannot find itself and be taken for nested.
    return !parent || !parent->game_object().get_component_in_parent<Canvas>();
}

// Bits rather than plain values, as one type may be several kinds: a scroll view that is also a
// widget gives 4 | 16 = 20.
enum Kind : unsigned {
    kRect = 1,
    kCanvas = 2,
    kScrollView = 4,
    kGraphic = 8,
    kWidget = 16,
};

unsigned kind_of(const Component& c) {
    unsigned kind = 0;
    if (dynamic_cast<const RectTransform*>(&c)) kind |= kRect;
    if (dynamic_cast<const Canvas*>(&c)) kind |= kCanvas;
    if (dynamic_cast<const ScrollView*>(&c)) kind |= kScrollView;
    if (dynamic_cast<const Graphic*>(&c)) kind |= kGraphic;
    if (dynamic_cast<const Widget*>(&c)) kind |= kWidget;
    return kind;
}

}  // namespace

// Every cast below is to a type the component's dynamic type was found to derive from.
UiSystem::Parts UiSystem::parts_of(const GameObject& object) {
    Parts parts;
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        const Component& component = *c;
        // The address of the dynamic type's type_info is the key. What a type derives from cannot
        // change, so an entry stays right for the life of the system.
        const std::type_info* type = &typeid(component);
        auto found = kinds_.find(type);
        if (found == kinds_.end()) found = kinds_.emplace(type, kind_of(*c)).first;
        unsigned kind = found->second;
        if ((kind & kRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c.get());
        if ((kind & kCanvas) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c.get());
        if ((kind & kScrollView) && !parts.view) parts.view = static_cast<ScrollView*>(c.get());
        if (kind & kGraphic) {
            auto* g = static_cast<const Graphic*>(c.get());
            // One enabled raycast graphic or one enabled widget is enough; a disabled one beside
            // it takes nothing away.
            parts.raycast_target |= g->enabled() && g->raycast_target;
        }
        if (kind & kWidget) parts.raycast_target |= static_cast<const Widget*>(c.get())->enabled();
    }
    return parts;
}

const Font& UiSystem::font() {
    if (!font_) font_ = std::make_unique<Font>(font_file_);
    return *font_;
}

void UiSystem::set_font_file(std::filesystem::path file) {
    font_file_ = std::move(file);
    // Dropping the font makes the next font() load the new file; references handed out by earlier
    // calls end here.
    font_.reset();
}

void UiSystem::add_canvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::remove_canvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::layout() {
    targets_.clear();
    order_.clear();
    for (Canvas* c : canvases_)
        if (c->alive() && c->is_active_and_enabled() && is_root(*c)) order_.push_back(c);
    // Overlay canvases go above all others whatever their sort order: an overlay of order 0 still
    // covers another canvas of order 5. Equal canvases compare false both ways and so keep the
    // order in which they were enabled.
    auto below = [](const Canvas* a, const Canvas* b) {
        bool a_over = a->render_mode == RenderMode::overlay;
        bool b_over = b->render_mode == RenderMode::overlay;
        if (a_over != b_over) return b_over;
        return a->sort_order < b->sort_order;
    };
    // Stable insertion sort: a handful of canvases, and no allocation in a steady frame.
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && below(order_[j], order_[j - 1]); --j)
            std::swap(order_[j], order_[j - 1]);
    for (Canvas* canvas : order_) {
        float s = scale_of(*canvas);
        // The root rectangle is in canvas units, so the screen is divided by the scale: 1920
        // pixels at a scale of 2 are 960 units.
        Frame root{{{0, 0}, {screen_.x / s, screen_.y / s}}, {0, 0}, {s, s}};
        GameObject& object = canvas->game_object();
        Parts parts = parts_of(object);
        if (parts.rect) parts.rect->place_root(root.rect, root.offset, root.scale, *canvas);
        // Noted before the children are visited, so the canvas's own object lies below them for
        // pick.
        if (parts.raycast_target) note_target(object, root, object);
        visit(object, root, *canvas);
    }
}

float UiSystem::scale_of(const Canvas& canvas) const {
    return canvas.scale_for(screen_, pixels_per_mm_);
}

void UiSystem::visit(GameObject& parent, const Frame& frame, Canvas& canvas) {
    for (Transform* t : parent.transform().children()) {
        GameObject& child = t->game_object();
        // Skipping a child skips its whole subtree, so nothing under an inactive object is placed
        // or can be hit.
        if (!child.alive() || !child.active_self()) continue;
        Parts parts = parts_of(child);
        if (parts.canvas && !parts.canvas->enabled()) continue;
        // A child without a RectTransform hands its parent's frame on, so elements below a plain
        // object are laid out as if directly in that frame.
        Frame f = frame;
        if (parts.rect) {
            parts.rect->place(frame.rect, frame.offset, frame.scale, canvas);
            f = {parts.rect->rect(), parts.rect->local_to_screen({0, 0}),
                 parts.rect->screen_scale()};
        }
        // Runs once the view has its own rectangle and before the visit below reaches the view's
        // children.
        if (parts.view && parts.view->enabled()) parts.view->place_content();
        // The canvas noted is the root one even below a nested canvas; pick climbs as far as that
        // object.
        if (parts.raycast_target) note_target(child, f, canvas.game_object());
        visit(child, f, canvas);
    }
}

void UiSystem::note_target(GameObject& object, const Frame& frame, GameObject& canvas) {
    Vec2 a = frame.offset + scale(frame.rect.min, frame.scale);
    Vec2 b = frame.offset + scale(frame.rect.max, frame.scale);
    // A negative scale swaps the corners, so they are sorted. With offset 100 and x from -50 to
    // 50, a scale of -2 gives 200 and 0, kept as 0 to 200.
    Rect screen{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    if (!screen.empty()) targets_.push_back({&object, &canvas, screen});
}

PointerTarget UiSystem::pick(Vec2 screen) const {
    PointerTarget out;
    // Targets are in draw order, so the search from the back meets the top-most first. An object
    // may have died since the layout, hence the alive test.
    auto top = std::find_if(targets_.rbegin(), targets_.rend(), [&](const Target& t) {
        return t.object->alive() && t.screen.contains(screen);
    });
    if (top == targets_.rend()) return out;
    out.hit = top->object;
    for (Transform* t = &out.hit->transform(); t; t = t->parent()) {
        GameObject& o = t->game_object();
        for (const auto& c : o.components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !w->alive() || !w->is_active_and_enabled()) continue;
            // The first taker on the way up wins, for press and drag apart: a button can get the
            // press while a view above it gets the drag.
            if (!out.press && w->takes_press()) out.press = w;
            if (!out.drag && w->takes_drag()) out.drag = w;
        }
        if (&o == top->canvas) break;
    }
    return out;
}

template <class F>
void UiSystem::send(const Ref<Widget>& widget, const char* what, F&& call) {
    Widget* w = widget.get();
    if (!w) return;
    guarded("ui: " + w->describe() + " " + what, [&] { call(*w); });
}

UiSystem::Press* UiSystem::held(int finger) {
    for (Press& p : presses_)
        if (p.finger == finger) return &p;
    return nullptr;
}

bool UiSystem::pointer_held() const {
    return !presses_.empty();
}

bool UiSystem::pointer_held(int finger) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.finger == finger; });
}

bool UiSystem::is_pressed(const Widget& widget) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.pressed.get() == &widget; });
}

bool UiSystem::pressed_by_another(const Press& press, const Widget* widget) const {
    // The press is told apart by address, not by finger. pointer_up passes a copy of a press it
    // has already erased, so every press left in the list counts as another's.
    return widget && std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
               return &p != &press && p.pressed.get() == widget;
           });
}

void UiSystem::let_go(Press& press, const PointerEvent& e) {
    // Cleared before the call out, which may press another finger and move `press`.
    Ref<Widget> widget = press.pressed;
    press.pressed = nullptr;
    press.click_pending = false;
    if (!pressed_by_another(press, widget.get()))
        send(widget, "pointer up", [&](Widget& w) { w.pointer_up(e); });
}

void UiSystem::pointer_down(Vec2 screen, int finger) {
    pointer_ = screen;
    // A second down without an up releases the finger first, which keeps one Press per finger.
    if (held(finger)) pointer_up(screen, finger);
    layout();
    PointerTarget target = pick(screen);
    // Pressing anything but the focused field ends its edit, before the new press is recorded or
    // sent.
    if (focused_ && focused_.get() != target.press) submit();
    Press press;
    press.finger = finger;
    press.click_pending = target.press != nullptr;
    press.press_position = screen;
    press.pressed = target.press;
    press.dragged = target.drag;
    // Only a press that hits no target at all goes to the world; one on a plain panel, with no
    // widget to take it, does not.
    if (!target.hit) {
        ++world_presses_;
        world_press_position_ = screen;
    }
    // Recorded before the widget is told, so is_pressed already holds inside its listener.
    presses_.push_back(press);
    Press& p = presses_.back();
    if (pressed_by_another(p, target.press)) return;
    PointerEvent e = event(p, screen);
    send(p.pressed, "pointer down", [&](Widget& w) { w.pointer_down(e); });
}

void UiSystem::pointer_move(Vec2 screen, int finger) {
    pointer_ = screen;
    if (!held(finger)) return;
    layout();
    // Found again after each call out: a listener may press or release another finger.
    Press* p = held(finger);
    PointerEvent e = event(*p, screen);
    Vec2 d = screen - p->press_position;
    // The distance is measured straight from the press point: with a threshold of 10, a move of 6
    // across and 8 up is exactly 10 and starts the drag.
    if (!p->dragging && p->dragged && std::hypot(d.x, d.y) >= drag_threshold) {
        p->dragging = true;
        if (p->dragged != p->pressed) let_go(*p, e);
        if ((p = held(finger))) send(p->dragged, "begin drag", [&](Widget& w) { w.begin_drag(e); });
    }
    // The move that begins a drag also delivers its first drag event. While dragging, the
    // slide-off test is not reached.
    if ((p = held(finger)) && p->dragging) {
        send(p->dragged, "drag", [&](Widget& w) { w.drag(e); });
    } else if (p && p->pressed && pick(screen).press != p->pressed.get()) {
        let_go(*p, e);  // slid off
    }
}

void UiSystem::pointer_up(Vec2 screen, int finger) {
    pointer_ = screen;
    if (!held(finger)) return;
    // The release counts as a last move, so a jump to a far point still starts a drag or slides
    // off before the finger goes up.
    pointer_move(screen, finger);
    Press* found = held(finger);
    if (!found) return;
    // Copied and erased before any call out, so listeners see the finger as released and may
    // change the list freely.
    Press p = *found;
    presses_.erase(presses_.begin() + (found - presses_.data()));
    PointerEvent e = event(p, screen);
    if (p.dragging) send(p.dragged, "end drag", [&](Widget& w) { w.end_drag(e); });
    // After let_go the pressed widget is empty and nothing is sent, so it does not hear a second
    // pointer up.
    if (!pressed_by_another(p, p.pressed.get()))
        send(p.pressed, "pointer up", [&](Widget& w) { w.pointer_up(e); });
    // The listeners above may have moved or hidden elements; the click needs the widget to be
    // under the finger as things stand now.
    layout();
    if (p.click_pending && p.pressed && pick(screen).press == p.pressed.get())
        send(p.pressed, "click", [&](Widget& w) { w.pointer_click(e); });
}

void UiSystem::click(Vec2 screen, int finger) {
    pointer_down(screen, finger);
    pointer_up(screen, finger);
}

void UiSystem::focus(InputField& field) {
    if (focused_.get() == &field) return;
    if (focused_) submit();
    focused_ = &field;
}

void UiSystem::submit() {
    InputField* field = focused_.get();
    // Cleared before the listeners run, so a focus that one of them sets is kept.
    focused_ = nullptr;
    if (field) field->on_end_edit.invoke("ui: " + field->describe() + " end edit", field->text());
}

void UiSystem::text_input(std::string_view text) {
    if (InputField* field = focused_.get(); field && field->interactable)
        field->set_text(field->text() + std::string(text));
}

void UiSystem::backspace() {
    // Removes a whole code point, not a byte: the two bytes of "é" go together.
    if (InputField* field = focused_.get(); field && field->interactable)
        field->set_text(std::string(without_last_code_point(field->text())));
}

}  // namespace engine::ui
