// The layout check of layout_check.h.
#include "tests/game/layout_check.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

namespace layout_check {

namespace {

namespace ui = engine::ui;
using engine::GameObject;
using ui::Rect;
using ui::Vec2;

// Less than this is a shared edge, not an overlap; more than this outside is outside.
constexpr float kSlackPx = 1;
// A colour this transparent shows nothing.
constexpr float kUnseenAlpha = 0.05f;

// A colour this solid hides what is below it.
constexpr float kOpaqueAlpha = 0.6f;

// Used in two ways: as the name of the canvas whose tree is walked as ads, and as the start of an
// object's path when banners are compared with the rest.
constexpr const char* kAdCanvas = "AdServiceScreen";

// What the checks need to know of one object, taken once during the walk. It points into the live
// scene, so the objects must outlast the list.
struct Element {
    GameObject* object;
    Rect screen;
    bool interactive = false;  // a widget that takes presses or drags
    bool pressed = false;      // a widget that takes presses
    bool shows = false;        // an image or a text that can be seen
    bool catches = false;      // a raycast target: takes the pointer from what lies below
    bool banner = false;       // an ad banner or a part of one
    // Reaches all four window edges to within the slack. Such elements are backdrops, and the
    // checks between pairs pass over them.
    bool whole_window = false;
    // Set only for a text that can be seen, so null also covers an empty or transparent one.
    const ui::Text* text = nullptr;
};

// Strict: an object is not its own ancestor, which is why the owner search tests for the element
// itself separately.
bool is_ancestor(const GameObject& a, const GameObject& b) {
    for (const engine::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->game_object() == &a) return true;
    return false;
}

// The strongest alpha among the object's enabled graphics, or 0 when it has none. The alpha of its
// parents plays no part.
float opacity(const GameObject& o) {
    float alpha = 0;
    for (const auto* g : o.get_components<engine::ui::Graphic>())
        if (g->enabled()) alpha = std::max(alpha, g->color.a);
    return alpha;
}

bool related(const Element& a, const Element& b) {
    return is_ancestor(*a.object, *b.object) || is_ancestor(*b.object, *a.object);
}

// Rectangles that do not meet give a negative size: 0…10 and 20…30 give 20…10, a width of -10. The
// overlap test relies on this and needs no case of its own.
Rect intersection(const Rect& a, const Rect& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

// Both sides have to exceed the slack: buttons at 0…100 and 99…200 share exactly 1 pixel and count
// as neighbours.
bool overlap(const Rect& a, const Rect& b) {
    Rect i = intersection(a, b);
    return i.width() > kSlackPx && i.height() > kSlackPx;
}

bool inside(const Rect& r, Vec2 window) {
    return r.min.x >= -kSlackPx && r.min.y >= -kSlackPx && r.max.x <= window.x + kSlackPx &&
           r.max.y <= window.y + kSlackPx;
}

std::string px(const Rect& r) {
    char out[96];
    std::snprintf(out, sizeof out, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
    return out;
}

// Does all its work in the constructor: lays the interface out for the window, then lists the
// elements with parents before children and canvases in drawing order. A later element is taken to
// lie above an earlier one, and the checks depend on that order.
class Walk {
public:
    Walk(engine::Engine& e, Vec2 window) : window_(window), font_(e.system<ui::UiSystem>().font()) {
        ui::UiSystem& system = e.system<ui::UiSystem>();
        // The size has to be set before the layout, and the layout done before any screen
        // rectangle is read.
        system.set_screen_size(window);
        system.layout();
        for (ui::Canvas* canvas : system.draw_order()) {
            bool ads = canvas->game_object().name() == kAdCanvas;
            visit(canvas->game_object(), ads, nullptr);
        }
    }

    const std::vector<Element>& elements() const { return elements_; }
    Vec2 window() const { return window_; }
    const ui::Font& font() const { return font_; }

private:
    // `view`: the screen rectangle of the paged view the object is inside, if any.
    void visit(GameObject& o, bool ads, const Rect* view) {
        auto* rt = o.get_component<ui::RectTransform>();
        // Ends the walk for everything below this object as well, not just for the object.
        if (!rt) return;
        Element el{&o, rt->screen_rect()};
        for (const auto& c : o.components()) {
            if (!c->alive()) continue;
            if (auto* w = dynamic_cast<const ui::Widget*>(c.get()); w && w->enabled()) {
                el.interactive |= w->takes_press() || w->takes_drag();
                el.pressed |= w->takes_press();
            }
            if (auto* g = dynamic_cast<const ui::Graphic*>(c.get()); g && g->enabled()) {
                // Counted without regard to colour, since a fully transparent graphic can still
                // take the pointer.
                el.catches |= g->raycast_target;
                auto* t = dynamic_cast<const ui::Text*>(g);
                bool seen = g->color.a >= kUnseenAlpha && (!t || !t->text.empty());
                // An image with a fill method and a fill amount of 0 draws nothing, whatever its
                // colour.
                if (auto* image = dynamic_cast<const ui::Image*>(g))
                    seen = seen &&
                           (image->fill_method == ui::FillMethod::none || image->fill_amount() > 0);
                el.shows |= seen;
                if (t && seen) el.text = t;
            }
        }
        // The slash on both sides means the object lies below one named Banners; that holder
        // itself does not count.
        el.banner = ads && o.path().find("/Banners/") != std::string::npos;
        el.whole_window = el.screen.min.x <= kSlackPx && el.screen.min.y <= kSlackPx &&
                          el.screen.max.x >= window_.x - kSlackPx &&
                          el.screen.max.y >= window_.y - kSlackPx;
        bool off_page = view && !overlap(el.screen, *view);
        // A panel over the whole window that takes the pointer, or hides what is below, leaves
        // nothing under it for the player to see or press.
        if (el.whole_window && (el.catches || (el.shows && opacity(o) >= kOpaqueAlpha)))
            std::erase_if(elements_,
                          [&](const Element& below) { return !is_ancestor(*below.object, o); });
        // Added after the elements it hides have been dropped, so a covering panel stays in the
        // list itself. An empty rectangle is left out, but its children are still visited, as they
        // can be larger than their parent.
        if (!off_page && !el.screen.empty()) elements_.push_back(el);
        Rect own_view = el.screen;
        auto* paged = o.get_component<ui::ScrollView>();
        // An enabled scroll view sets the clip for its children in place of the outer one;
        // otherwise the outer one is handed on. The pointer refers to a local that lives until the
        // recursion below returns.
        const Rect* inner = paged && paged->enabled() ? &own_view : view;
        if (off_page) return;
        for (engine::Transform* t : o.transform().children()) {
            GameObject& child = t->game_object();
            // The object's own flag is enough, because the walk never enters an inactive child and
            // so does not get below one.
            if (!child.alive() || !child.active_self()) continue;
            if (auto* c = child.get_component<ui::Canvas>(); c && !c->enabled()) continue;
            visit(child, ads, inner);
        }
    }

    Vec2 window_;
    const ui::Font& font_;
    std::vector<Element> elements_;
};

// The rectangle a text's lines take on the screen, and what does not fit its box.
struct TextFit {
    Rect lines;
    std::string fault;  // empty when the text fits
};

// Measures in the text's own units and converts to the screen only at the end. It needs an element
// whose text is set; the walk has already made sure that it has a RectTransform.
TextFit fit(const Element& el, const ui::Font& font) {
    const ui::Text& t = *el.text;
    const auto& rt = *el.object->get_component<ui::RectTransform>();
    Rect box = rt.rect();
    float size = float(std::max(t.font_size, 0));
    bool wrap = t.horizontal_overflow == ui::HorizontalOverflow::wrap;
    std::vector<std::string> lines = t.lines_for(wrap ? box.width() : 0);
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, font.width(line, size));
    // A word wider than the box breaks between its characters: it does not fit either.
    float widest_word = 0;
    std::string word;
    // The added space closes the last word, which would otherwise never be measured.
    for (char c : t.text + ' ') {
        if (c == ' ' || c == '\n') {
            widest_word = std::max(widest_word, font.width(word, size));
            word.clear();
        } else {
            word += c;
        }
    }
    // Steps between the lines plus one line's full extent. The descent is subtracted because it is
    // negative below the baseline: three lines with a step of 24, ascent 18 and descent -5 take 48
    // + 18 + 5 = 71.
    float height = lines.empty() ? 0
                                 : float(lines.size() - 1) * t.line_height() + font.ascent(size) -
                                       font.descent(size);
    TextFit out;
    char why[160] = "";
    // Half a unit is allowed for rounding. Width is tested first, so a text that fails both ways
    // is reported for its width alone.
    if (widest > box.width() + 0.5f || (wrap && widest_word > box.width() + 0.5f))
        std::snprintf(why, sizeof why, "%.0f units of text in a box %.0f wide",
                      std::max(widest, widest_word), box.width());
    else if (height > box.height() + 0.5f)
        std::snprintf(why, sizeof why, "%zu lines %.0f units tall in a box %.0f high", lines.size(),
                      height, box.height());
    out.fault = why;

    // The share of the free space that goes to the left of the text and below it. The two switches
    // set one axis each, and the middle positions keep the half.
    Vec2 align{0.5f, 0.5f};
    switch (t.alignment) {
        case ui::TextAnchor::upper_left:
        case ui::TextAnchor::middle_left:
        case ui::TextAnchor::lower_left:
            align.x = 0;
            break;
        case ui::TextAnchor::upper_right:
        case ui::TextAnchor::middle_right:
        case ui::TextAnchor::lower_right:
            align.x = 1;
            break;
        default:
            break;
    }
    switch (t.alignment) {
        case ui::TextAnchor::upper_left:
        case ui::TextAnchor::upper_center:
        case ui::TextAnchor::upper_right:
            align.y = 1;
            break;
        case ui::TextAnchor::lower_left:
        case ui::TextAnchor::lower_center:
        case ui::TextAnchor::lower_right:
            align.y = 0;
            break;
        default:
            break;
    }
    Vec2 extent{widest, height};
    // In a box 200 wide, a text of 120 starts at 0, 40 or 80 for left, centre or right. A centred
    // text of 260 starts at -30 and sticks out equally on both sides.
    Vec2 low = box.min + ui::scale(box.size() - extent, align);
    Rect local{low, low + extent};
    // The corners are sorted again after the conversion, since a flipped axis would swap them.
    Vec2 a = rt.local_to_screen(local.min), b = rt.local_to_screen(local.max);
    out.lines = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                 {std::max(a.x, b.x), std::max(a.y, b.y)}};
    return out;
}

}  // namespace

// Returns one line for each fault found, empty when there is none. The engine keeps the given
// window size and layout afterwards.
std::vector<std::string> faults(engine::Engine& e, Vec2 window, const Options& options) {
    Walk walk(e, window);
    const std::vector<Element>& all = walk.elements();
    std::vector<std::string> out;
    // Pairs already reported, so a button whose icon and label both lie over another control gives
    // one line, not several.
    std::set<std::pair<const GameObject*, const GameObject*>> told;
    auto tell = [&](const char* what, const Element& a, const Element& b) {
        if (!told.insert({a.object, b.object}).second) return;
        out.push_back(std::string(what) + ": " + b.object->path() + " " + px(b.screen) + " | " +
                      a.object->path() + " " + px(a.screen));
    };
    // The interactive element an element is part of (itself, or the nearest such ancestor).
    auto owner = [&](std::size_t j) -> const Element* {
        // Counts down from j to 0 without letting the unsigned index wrap. Since parents precede
        // their children in the list, the first interactive ancestor met on the way back is the
        // nearest one.
        for (std::size_t k = j + 1; k-- > 0;)
            if (all[k].interactive && (k == j || is_ancestor(*all[k].object, *all[j].object)))
                return &all[k];
        return nullptr;
    };

    for (std::size_t i = 0; i < all.size(); ++i) {
        const Element& a = all[i];
        if (a.interactive && !a.whole_window && !inside(a.screen, window))
            out.push_back("outside the window: " + a.object->path() + " " + px(a.screen));
        // Judged by the shorter side: with a minimum of 48, a control of 200 by 46 is reported and
        // one of 200 by 47 is not. A minimum of 0 turns the check off.
        if (a.pressed && !a.whole_window && options.min_control_px > 0 &&
            std::min(a.screen.width(), a.screen.height()) < options.min_control_px - kSlackPx)
            out.push_back("too small to tap: " + a.object->path() + " " + px(a.screen));
        if (a.text) {
            TextFit f = fit(a, walk.font());
            if (!f.fault.empty())
                out.push_back("text does not fit: " + a.object->path() + " \"" + a.text->text +
                              "\": " + f.fault);
            if (!inside(f.lines, window))
                out.push_back("text outside the window: " + a.object->path() + " " + px(f.lines));
            // The size as the player sees it: a font size of 20 at a vertical scale of 0.5 is 10
            // pixels.
            float on_screen =
                float(a.text->font_size) *
                a.object->get_component<engine::ui::RectTransform>()->screen_scale().y;
            if (options.min_font_px > 0 && on_screen < options.min_font_px - 0.01f) {
                char size[64];
                std::snprintf(size, sizeof size, "%.1f px", on_screen);
                out.push_back("text too small: " + a.object->path() + " \"" + a.text->text +
                              "\" at " + size);
            }
        }
        // Compares with the whole list, not just with what follows, so the drawing order does not
        // matter for banners. Other parts of the ad canvas are left out.
        if (a.banner && a.shows)
            for (const Element& b : all)
                if (!b.banner && b.shows && !b.whole_window && overlap(a.screen, b.screen) &&
                    b.object->path().rfind(kAdCanvas, 0) != 0)
                    tell("banner covers", b, a);
        if (!a.interactive || a.whole_window) continue;
        // From here on only a control and what lies above it matter, hence the start at i + 1.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Element& b = all[j];
            // A button's own label is related to it and does not count as covering it, nor does
            // something that neither shows nor takes the pointer. Banners were dealt with above.
            if (b.whole_window || b.banner || related(a, b) || !(b.shows || b.catches) ||
                !overlap(a.screen, b.screen))
                continue;
            // A label over this control is charged to the button it belongs to, and only if that
            // button overlaps too. With no such owner, the element itself is named as covering the
            // control.
            const Element* part_of = owner(j);
            if (part_of && !part_of->whole_window && !related(a, *part_of)) {
                if (overlap(a.screen, part_of->screen)) tell("overlaps", a, *part_of);
            } else if (!part_of) {
                tell("covers", a, b);
            }
        }
    }
    return out;
}

}  // namespace layout_check
