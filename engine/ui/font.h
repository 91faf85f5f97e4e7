// Font metrics for text layout: line height, ascent, descent, advances and kerning, in pixels
// for a font size in pixels per em. Read from a TrueType file with stb_truetype; a file that
// cannot be read or parsed logs one line and the font measures with a fixed-advance estimate
// instead (every character 0.6 em wide, lines 1.2 em high), so layout goes on without it.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::ui {

// A glyph's coverage, one byte per pixel, top row first, for the drawing backend's atlas. (x0, y0)
// is its top-left corner relative to the pen on the baseline, in pixels with y pointing down.
struct GlyphBitmap {
    int width = 0, height = 0;
    int x0 = 0, y0 = 0;
    std::vector<unsigned char> pixels;
};

class Font {
public:
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // True when the metrics come from the font file, false for the estimate.
    bool has_metrics() const { return face_ != nullptr; }

    float ascent(float size) const;   // above the baseline, positive
    float descent(float size) const;  // below the baseline, negative
    // From one baseline to the next.
    float line_height(float size) const;
    // Advance of `previous` followed by `cp`, kerning between them included (previous 0: none).
    float advance(char32_t previous, char32_t cp, float size) const;
    // Width of a line of UTF-8 text, kerning included.
    float width(std::string_view text, float size) const;
    // Rasterises one character at `size` pixels per em; false without metrics (the estimate has
    // no outlines, so nothing is drawn). A blank glyph (space) is true with an empty bitmap.
    bool rasterize(char32_t cp, float size, GlyphBitmap& out) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

}  // namespace engine::ui
