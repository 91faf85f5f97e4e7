// A text label: a UTF-8 string drawn in the UI's font at a size in canvas units per em. With
// horizontal wrapping on, lines break between words to fit the rectangle's width (a word wider
// than the whole line breaks between characters); '\n' always starts a new line. Measurements
// use the real metrics of the UI system's font (see font.h).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine::ui {

class Font;

enum class TextAnchor {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right,
};

enum class HorizontalOverflow { wrap, overflow };
enum class VerticalOverflow { truncate, overflow };

class Text : public Graphic {
public:
    std::string text;
    int font_size = 14;
    TextAnchor alignment = TextAnchor::upper_left;
    HorizontalOverflow horizontal_overflow = HorizontalOverflow::wrap;
    VerticalOverflow vertical_overflow = VerticalOverflow::truncate;
    float line_spacing = 1;

    // From one baseline to the next, line spacing included.
    float line_height() const;
    // The lines the text breaks into in a box `width` wide; a width of 0 or less never wraps.
    std::vector<std::string> lines_for(float width) const;
    // The lines as the element shows them in its rectangle of the last layout: wrapped when
    // wrapping is on; when truncating, only the lines that fit the height whole.
    std::vector<std::string> lines() const;
    // The width of the widest line without wrapping.
    float preferred_width() const;
    // The height of every line in a box as wide as the element's rectangle (wrapping on) or
    // unbounded (wrapping off); with the given width instead in the second form.
    float preferred_height() const;
    float preferred_height_for(float width) const;

private:
    const Font& font() const;
    float size() const;
};

}  // namespace engine::ui
