// The look of a UI made with UiMaker (ui_maker.h): the colours and shape of panels, the styles of
// buttons, sliders, scroll bars and input fields, and the font sizes. The game supplies its own
// values; the defaults here are a plain, readable look for tools and tests.
#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

struct ButtonStyle {
    Color face{0.2f, 0.4f, 0.8f, 1};  // tints the sprite, or fills the box when there is none
    std::string sprite{};             // the face's shape; none: a plain box
    // The caption's box is the button's less this inset, its size the button's height times
    // caption_scale but at most caption_max (exactly caption_max when caption_scale is 0).
    Vec2 caption_inset{0, 0};
    float caption_scale = 0.42f;
    int caption_max = 48;

    // The same style with another face colour.
    ButtonStyle tinted(Color other) const {
        ButtonStyle s = *this;
        s.face = other;
        return s;
    }
};

struct SliderStyle {
    Color track{0.3f, 0.3f, 0.3f, 1};
    Color fill{0.9f, 0.6f, 0.1f, 1};
    Color knob{1, 1, 1, 1};
    Vec2 knob_scale{1.4f, 1.4f};  // the knob's size in slider heights
};

struct ScrollbarStyle {
    Color track{0.2f, 0.25f, 0.35f, 1};
    Color handle{1, 0.8f, 0.2f, 1};
};

struct InputStyle {
    Color face{0.95f, 0.95f, 0.97f, 1};
    Color text{0.08f, 0.1f, 0.16f, 1};
    Color hint{0.45f, 0.47f, 0.52f, 1};
    int text_size = 44;
    int hint_size = 40;
    Vec2 inset{40, 10};  // the text's box is the field's less this
    int character_limit = 16;
};

struct Theme {
    // Canvases: the reference screen the layout is authored for and how it fits other screens.
    Vec2 reference_resolution{1920, 1080};
    ScreenMatch screen_match = ScreenMatch::match_width_or_height;
    float match = 1;  // 0 fits the width, 1 the height

    Color text{1, 1, 1, 1};
    // Captions on light faces (the sum of red, green and blue above light_face) use dark_text.
    Color dark_text{0.1f, 0.1f, 0.14f, 1};
    float light_face = 1.8f;
    int text_size = 40;

    // Panels: the full-screen backdrop and the boxes placed on it, with the boxes' shape.
    Color backdrop{0.07f, 0.1f, 0.18f, 1};
    Color box{0.12f, 0.17f, 0.3f, 0.96f};
    std::string box_sprite;

    ButtonStyle button;
    SliderStyle slider;
    ScrollbarStyle scrollbar;
    InputStyle input;
};

}  // namespace engine::ui
