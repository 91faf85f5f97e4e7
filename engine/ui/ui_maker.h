// The one way scenes make UI: canvases, elements, panels, text, images, buttons, sliders, input
// fields, scroll views and scroll bars, each an object named as given under its parent and
// styled by one theme (theme.h). Positions are canvas units from the anchor (the parent's centre
// unless told otherwise) to the element's centre, y up; sizes are canvas units. Text and images
// let the pointer through to what lies below; panels, buttons and the other widgets take it.
//
//   UiMaker ui{engine, theme};
//   GameObject& screen = ui.canvas("Canvas").game_object();
//   GameObject& pause = ui.panel("Pause_Panel", screen, {0, 0, 0, 0.8f});
//   ui.text("Title", pause, {0, 370}, {800, 110}, "Paused", 72);
//   ui.button("Resume", pause, {0, 220}, {300, 110}, "Resume");
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

namespace engine::ui {

// Anchors: where in the parent's rectangle an element hangs (`using namespace
// engine::ui::anchors` names them alone).
inline namespace anchors {
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
inline constexpr Vec2 kLeft{0, 0.5f}, kRight{1, 0.5f};
}  // namespace anchors

class UiMaker {
public:
    // Both must outlive the maker.
    UiMaker(Engine& e, const Theme& theme) : e_(e), theme_(theme) {}

    Engine& engine() const { return e_; }
    const Theme& theme() const { return theme_; }

    // A canvas laid out for the theme's reference screen, at the root or under `parent`.
    Canvas& canvas(std::string name, GameObject* parent = nullptr) const;
    GameObject& element(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                        Vec2 anchor = kCentre) const;
    // Fills its parent, less `inset` on every side.
    GameObject& stretched(std::string name, GameObject& parent, float inset = 0) const;
    // A full-screen panel whose backdrop takes the pointer from what lies below.
    GameObject& panel(std::string name, GameObject& parent, Color backdrop) const;
    // A box of the theme's shape and colour (or another colour) that takes the pointer.
    GameObject& panel(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                      Vec2 anchor = kCentre) const;
    GameObject& panel(std::string name, GameObject& parent, Vec2 at, Vec2 size, Color colour,
                      Vec2 anchor = kCentre) const;
    // Centred in its box, in the theme's text colour or another; a font size of 0 is the
    // theme's.
    Text& text(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string shown,
               int font_size = 0, Vec2 anchor = kCentre) const;
    Text& text(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string shown,
               int font_size, Color colour, Vec2 anchor = kCentre) const;
    // A sprite, tinted.
    Image& image(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string sprite,
                 Color tint = {}, Vec2 anchor = kCentre) const;
    // A button with its caption (the child "Label"; none for ""), in the theme's button style,
    // that style with another face, or another style.
    Button& button(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                   std::string caption) const;
    Button& button(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string caption,
                   Color face, Vec2 anchor = kCentre) const;
    Button& button(std::string name, GameObject& parent, Vec2 at, Vec2 size, std::string caption,
                   const ButtonStyle& style, Vec2 anchor = kCentre) const;
    // A horizontal slider with its fill ("Fill") and knob ("Handle").
    Slider& slider(std::string name, GameObject& parent, Vec2 at, Vec2 size) const;
    // An input field with its text ("Text") and its hint ("Placeholder").
    InputField& input_field(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                            std::string hint) const;
    // A paged view: its content "Pages" holds `pages` pages "Page1", "Page2", ... side by side,
    // each as large as the view.
    ScrollView& scroll_view(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                            int pages) const;
    // A horizontal scroll bar whose handle ("Handle") is `handle_size` of its length.
    Scrollbar& scrollbar(std::string name, GameObject& parent, Vec2 at, Vec2 size,
                         float handle_size) const;

private:
    Engine& e_;
    const Theme& theme_;
};

}  // namespace engine::ui
