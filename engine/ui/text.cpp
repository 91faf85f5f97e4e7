// Text measurement and line breaking.
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {

// Greedy line breaking of one paragraph (no '\n' in it) into `out`.
class LineBreaker {
public:
    // The font and the output vector are held by reference, so both must outlive the breaker.
    // Lines are appended to whatever the vector already holds.
    LineBreaker(const Font& font, float size, float width, std::vector<std::string>& out)
        : font_(font), size_(size), width_(width), out_(out), space_(font.width(" ", size)) {}

    // Splits at every single space, so a run of spaces yields empty words and keeps its width: "a
    // b" gives "a", "" and "b", joined again as "a  b". An empty paragraph still pushes one empty
    // line, which is how blank lines survive.
    void paragraph(std::string_view text) {
        line_.clear();
        line_width_ = 0;
        bool first = true;
        while (true) {
            std::size_t end = text.find(' ');
            word(text.substr(0, end), first);
            first = false;
            if (end == std::string_view::npos) break;
            text = text.substr(end + 1);
        }
        out_.push_back(line_);
    }

private:
    // The first word gets no space before it. A later one joins the line if the sum still fits,
    // equality included: with width 100, a line of 60 and a space of 5, a word of 35 stays and one
    // of 36 wraps.
    void word(std::string_view w, bool first) {
        float w_width = font_.width(w, size_);
        if (first) {
            place(w, w_width);
        } else if (line_width_ + space_ + w_width <= width_) {
            line_ += ' ';
            line_ += w;
            line_width_ += space_ + w_width;
        } else {
            // The space at the break goes to neither line.
            out_.push_back(line_);
            line_.clear();
            line_width_ = 0;
            place(w, w_width);
        }
    }

    // Puts a word at the start of an empty line, breaking it between characters if it is
    // wider than the line; each line holds at least one character.
    void place(std::string_view w, float w_width) {
        if (w_width <= width_) {
            line_ = std::string(w);
            line_width_ = w_width;
            return;
        }
        char32_t previous = 0;
        // Ends on malformed text too, because next_code_point moves at least one byte each time.
        // The last piece stays in line_, so the next word can follow it.
        for (std::size_t at = 0; at < w.size();) {
            std::size_t start = at;
            char32_t cp = next_code_point(w, at);
            float step = font_.advance(previous, cp, size_);
            // The empty check lets a character wider than the whole line stand alone; without it
            // an empty line would be pushed first.
            if (!line_.empty() && line_width_ + step > width_) {
                out_.push_back(line_);
                line_.clear();
                line_width_ = 0;
                // The character now opens a line, so its advance is measured again with no
                // predecessor.
                step = font_.advance(0, cp, size_);
            }
            line_.append(w.substr(start, at - start));
            line_width_ += step;
            previous = cp;
        }
    }

    const Font& font_;
    float size_, width_;
    std::vector<std::string>& out_;
    float space_;
    std::string line_;
    float line_width_ = 0;
};

}  // namespace

const Font& Text::font() const {
    return engine().system<UiSystem>().font();
}

// A negative font size measures as 0.
float Text::size() const {
    return float(std::max(font_size, 0));
}

float Text::line_height() const {
    return font().line_height(size()) * line_spacing;
}

// Empty text gives no lines at all, while a trailing '\n' gives a last empty one: "a\n" returns
// "a" and "".
std::vector<std::string> Text::lines_for(float width) const {
    std::vector<std::string> out;
    if (text.empty()) return out;
    const Font& f = font();
    LineBreaker breaker(f, size(), width, out);
    std::string_view rest = text;
    while (true) {
        std::size_t end = rest.find('\n');
        std::string_view paragraph = rest.substr(0, end);
        if (width > 0)
            breaker.paragraph(paragraph);
        else
            out.emplace_back(paragraph);
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return out;
}

std::vector<std::string> Text::lines() const {
    const RectTransform* rt = game_object().get_component<RectTransform>();
    Rect box = rt ? rt->rect() : Rect{};
    std::vector<std::string> out =
        lines_for(horizontal_overflow == HorizontalOverflow::wrap ? box.width() : 0);
    float step = line_height();
    // A step of 0, from a zero font size or spacing, would divide by zero, so nothing is cut then.
    // With a step of 16, a height of 50 keeps 3 lines. The clamp to 0 matters because converting a
    // negative float to size_t is undefined.
    if (vertical_overflow == VerticalOverflow::truncate && step > 0) {
        auto fit = std::size_t(std::max(0.0f, std::floor(box.height() / step)));
        // Only ever shrinks; an unconditional resize would pad short texts with empty lines.
        if (out.size() > fit) out.resize(fit);
    }
    return out;
}

float Text::preferred_width() const {
    float widest = 0;
    const Font& f = font();
    for (const std::string& line : lines_for(0)) widest = std::max(widest, f.width(line, size()));
    return widest;
}

// Counts the lines that lines() would truncate as well, so the result can exceed the current
// rectangle's height.
float Text::preferred_height() const {
    const RectTransform* rt = game_object().get_component<RectTransform>();
    bool wrap = horizontal_overflow == HorizontalOverflow::wrap && rt;
    return preferred_height_for(wrap ? rt->rect().width() : 0);
}

float Text::preferred_height_for(float width) const {
    return float(lines_for(width).size()) * line_height();
}

REGISTER_CLASS(Text, "Text") {
    b.also("Graphic");
    b.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("alignment", &Text::alignment)
        .field("horizontal_overflow", &Text::horizontal_overflow)
        .field("vertical_overflow", &Text::vertical_overflow)
        .field("line_spacing", &Text::line_spacing)
        .field<Color>("color", &Text::color)
        .field<bool>("raycast_target", &Text::raycast_target);
}

}  // namespace engine::ui
