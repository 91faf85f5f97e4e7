// The UI makers (see ui_maker.h).
#include "engine/ui/ui_maker.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// The object must already have a RectTransform, since the result of the lookup is dereferenced
// unchecked. Objects made by element() or stretched() qualify.
RectTransform& rect_of(GameObject& o) {
    return *o.get_component<RectTransform>();
}

}  // namespace

// The theme's scaling settings are copied into the canvas, so a later change to the theme does not
// reach canvases already made.
Canvas& UiMaker::canvas(std::string name, GameObject* parent) const {
    GameObject& o = e_.create_object(std::move(name), parent);
    o.add_component<RectTransform>();
    auto& c = o.add_component<Canvas>();
    c.reference_resolution = theme_.reference_resolution;
    c.screen_match = theme_.screen_match;
    c.match = theme_.match;
    return c;
}

// Both anchors are the same point, so their span is empty and size_delta is the element's whole
// size. `at` is the offset of the pivot, by default the element's centre, from that point.
GameObject& UiMaker::element(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                             Vec2 anchor) const {
    GameObject& o = e_.create_object(std::move(name), &parent);
    auto& rt = o.add_component<RectTransform>();
    rt.anchor_min = anchor;
    rt.anchor_max = anchor;
    rt.anchored_position = at;
    rt.size_delta = size;
    return o;
}

GameObject& UiMaker::stretched(std::string name, GameObject& parent, float inset) const {
    GameObject& o = e_.create_object(std::move(name), &parent);
    auto& rt = o.add_component<RectTransform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 1};
    // size_delta adds to the anchors' span, here the whole parent, so an inset has to be taken off
    // twice: an inset of 10 in a parent 400 wide gives 380, with 10 left on either side.
    rt.size_delta = {-2 * inset, -2 * inset};
    return o;
}

GameObject& UiMaker::panel(std::string name, GameObject& parent, Color backdrop) const {
    GameObject& o = stretched(std::move(name), parent);
    o.add_component<Image>().color = backdrop;
    return o;
}

GameObject& UiMaker::panel(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                           Vec2 anchor) const {
    return panel(std::move(name), parent, at, size, theme_.box, anchor);
}

GameObject& UiMaker::panel(std::string name, GameObject& parent, Vec2 at, Vec2 size, Color colour,
                           Vec2 anchor) const {
    Image& box = image(std::move(name), parent, at, size, theme_.box_sprite, colour, anchor);
    // image() makes pictures that let the pointer through. A box turns that back on, so that it
    // takes the pointer instead of what lies behind it.
    box.raycast_target = true;
    return box.game_object();
}

Text& UiMaker::text(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string shown,
                    int font_size, Vec2 anchor) const {
    return text(std::move(name), parent, at, size, std::move(shown), font_size, theme_.text,
                anchor);
}

Text& UiMaker::text(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string shown,
                    int font_size, Color colour, Vec2 anchor) const {
    auto& t = element(std::move(name), parent, at, size, anchor).add_component<Text>();
    t.text = std::move(shown);
    // A font size of 0 or less picks the theme's text size.
    t.font_size = font_size > 0 ? font_size : theme_.text_size;
    t.color = colour;
    t.alignment = TextAnchor::middle_center;
    // Labels let the pointer through, so a press on a button's caption reaches the button's own
    // face.
    t.raycast_target = false;
    return t;
}

Image& UiMaker::image(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string sprite,
                      Color tint, Vec2 anchor) const {
    auto& picture = element(std::move(name), parent, at, size, anchor).add_component<Image>();
    picture.sprite = std::move(sprite);
    picture.color = tint;
    picture.raycast_target = false;
    return picture;
}

Button& UiMaker::button(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                        std::string caption) const {
    return button(std::move(name), parent, at, size, std::move(caption), theme_.button);
}

Button& UiMaker::button(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                        std::string caption, Color face, Vec2 anchor) const {
    // The tinted copy is a temporary, which is enough because the style is only read while the
    // button is being built.
    return button(std::move(name), parent, at, size, std::move(caption), theme_.button.tinted(face),
                  anchor);
}

Button& UiMaker::button(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                        std::string caption, const ButtonStyle& style, Vec2 anchor) const {
    GameObject& o = element(std::move(name), parent, at, size, anchor);
    auto& face = o.add_component<Image>();
    face.sprite = style.sprite;
    face.color = style.face;
    auto& b = o.add_component<Button>();
    // An empty caption makes no label child at all, so code that looks for one must allow for
    // that.
    if (!caption.empty()) {
        // With the default style, a button 80 high gets 80 × 0.42 = 33.6, cut to 33, while one 200
        // high would get 84 and is held to 48.
        const float grown =
            style.caption_scale > 0 ? size.y * style.caption_scale : float(style.caption_max);
        const int font = int(std::min(grown, float(style.caption_max)));
        Text& label =
            text("Label", o, {0, 0}, size - style.caption_inset, std::move(caption), font);
        // Alpha plays no part in the sum. The default face adds up to 1.4 and keeps the theme's
        // normal text colour; a white one adds up to 3 and gets the dark one.
        if (style.face.r + style.face.g + style.face.b > theme_.light_face)
            label.color = theme_.dark_text;
    }
    return b;
}

Slider& UiMaker::slider(std::string name, GameObject& parent, Vec2 at, Vec2 size) const {
    const SliderStyle& style = theme_.slider;
    GameObject& o = element(std::move(name), parent, at, size);
    o.add_component<Image>().color = style.track;
    auto& s = o.add_component<Slider>();
    // The fill has no inset, so its size is exactly the span of its anchors, which the slider
    // moves to show the value. Fill and knob both let the pointer through, leaving the track's
    // image on the slider's own object to receive it.
    GameObject& fill = stretched("Fill", o);
    auto& fill_image = fill.add_component<Image>();
    fill_image.color = style.fill;
    fill_image.raycast_target = false;
    s.fill_rect = &rect_of(fill);
    // The knob is sized from the slider's height alone: at the default scale of 1.4, a slider 30
    // high gets a knob 42 by 42, whatever its length.
    GameObject& handle = element("Handle", o, {0, 0}, style.knob_scale * size.y);
    auto& knob_image = handle.add_component<Image>();
    knob_image.color = style.knob;
    knob_image.raycast_target = false;
    s.handle_rect = &rect_of(handle);
    return s;
}

InputField& UiMaker::input_field(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                                 std::string hint) const {
    const InputStyle& style = theme_.input;
    GameObject& o = element(std::move(name), parent, at, size);
    o.add_component<Image>().color = style.face;
    auto& field = o.add_component<InputField>();
    field.character_limit = style.character_limit;
    Text& shown = text("Text", o, {0, 0}, size - style.inset, "", style.text_size);
    shown.color = style.text;
    Text& placeholder =
        text("Placeholder", o, {0, 0}, size - style.inset, std::move(hint), style.hint_size);
    placeholder.color = style.hint;
    // The field gets the text component itself but the placeholder's whole object. Both are its
    // children and share one box size, so typed text and hint cover the same area.
    field.text_component = &shown;
    field.placeholder = &placeholder.game_object();
    return field;
}

ScrollView& UiMaker::scroll_view(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                                 int pages) const {
    GameObject& o = element(std::move(name), parent, at, size);
    auto& view = o.add_component<ScrollView>();
    GameObject& content = element("Pages", o, {0, 0}, {0, 0});
    RectTransform& c = rect_of(content);
    // The content hangs from the view's left edge and pivots on its own, so an anchored x of 0
    // shows the first page, as ScrollView's paging expects. The anchors span no width, so
    // size_delta.x is the full width: 3 pages of 800 make 2400. The height follows the view.
    c.anchor_min = {0, 0};
    c.anchor_max = {0, 1};
    c.pivot = {0, 0.5f};
    c.size_delta = {size.x * float(pages), 0};
    view.content = &c;
    for (int i = 0; i < pages; ++i) {
        RectTransform& page = rect_of(stretched("Page" + std::to_string(i + 1), content));
        // Each page takes an equal share of the content through its anchors. With 3 pages of 800,
        // the second spans 1/3 to 2/3, that is 800 to 1600. With no pages the loop never runs, so
        // nothing is divided by zero.
        page.anchor_min = {float(i) / float(pages), 0};
        page.anchor_max = {float(i + 1) / float(pages), 1};
    }
    return view;
}

Scrollbar& UiMaker::scrollbar(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                              float handle_size) const {
    const ScrollbarStyle& style = theme_.scrollbar;
    GameObject& o = element(std::move(name), parent, at, size);
    o.add_component<Image>().color = style.track;
    auto& bar = o.add_component<Scrollbar>();
    GameObject& handle = stretched("Handle", o);
    handle.add_component<Image>().color = style.handle;
    bar.handle_rect = &rect_of(handle);
    // The size is a fraction of the track, not a length: 0.25 on a track 400 long stands for a
    // handle of 100.
    bar.set_size(handle_size);
    return bar;
}

}  // namespace engine::ui
