// TrueType metrics through stb_truetype. This file holds the library's implementation, compiled
// static so that no other part of the program can collide with its symbols.
#include "engine/ui/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/utf8.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::ui {

namespace {

// Measures and rasterises characters from a TrueType file, or falls back to these per-em ratios
// when no face was loaded. The constructor sets face_ only once the file has parsed, so a null
// face_ is what selects the estimate in the other methods. Font units become pixels through
// em_scale times the size asked for. Glyph lookups fill a cache even from const methods, so
// threads sharing one Font need their own locking.
constexpr float kEstimateAdvance = 0.6f;
constexpr float kEstimateAscent = 0.8f;
constexpr float kEstimateDescent = -0.2f;
constexpr float kEstimateLineGap = 0.2f;

}  // namespace

struct Font::Face {
    struct Glyph {
        int index = 0;
        int advance = 0;  // font units
    };

    // The font info keeps a pointer into this buffer, so the bytes must live as long as info and
    // must not be resized after stbtt_InitFont.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float em_scale = 0;  // pixels per font unit at 1 pixel per em
    int ascent = 0, descent = 0, line_gap = 0;
    // Lookups only, never iterated, so the map's order does not matter.
    mutable std::unordered_map<char32_t, Glyph> glyphs;

    // Looks a character up once and caches its index and advance. A character the font lacks gets
    // index 0, the missing-glyph shape, and is cached too. The returned reference survives later
    // insertions, because unordered_map does not move its elements when it grows; advance() relies
    // on this when it fetches a second glyph while holding the first.
    const Glyph& glyph(char32_t cp) const {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        g.index = stbtt_FindGlyphIndex(&info, int(cp));
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, g.index, &g.advance, &bearing);
        return glyphs.emplace(cp, g).first->second;
    }
};

Font::Font(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    auto face = std::make_unique<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = face->bytes.data();
    // A file that could not be opened also ends up as an empty buffer, which must not reach the
    // library because it would read a header from it.
    int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
        log_warning("ui: cannot read the font " + file.string() +
                    "; texts are measured with a fixed-advance estimate");
        return;
    }
    face->em_scale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->line_gap);
    face_ = std::move(face);
}

Font::~Font() = default;

float Font::ascent(float size) const {
    return face_ ? float(face_->ascent) * face_->em_scale * size : kEstimateAscent * size;
}

float Font::descent(float size) const {
    return face_ ? float(face_->descent) * face_->em_scale * size : kEstimateDescent * size;
}

float Font::line_height(float size) const {
    // The descent is negative, so subtracting it adds to the height: 0.8 + 0.2 + 0.2 = 1.2 em, or
    // 24 pixels at size 20.
    if (!face_) return (kEstimateAscent - kEstimateDescent + kEstimateLineGap) * size;
    return float(face_->ascent - face_->descent + face_->line_gap) * face_->em_scale * size;
}

float Font::advance(char32_t previous, char32_t cp, float size) const {
    if (!face_) return kEstimateAdvance * size;
    const Face::Glyph& g = face_->glyph(cp);
    int units = g.advance;
    // Kerning is in font units like the advance, so both are summed before scaling: 1000 - 50
    // units at em_scale 0.001 and size 20 give 19 pixels.
    if (previous != 0)
        units += stbtt_GetGlyphKernAdvance(&face_->info, face_->glyph(previous).index, g.index);
    return float(units) * face_->em_scale * size;
}

float Font::width(std::string_view text, float size) const {
    float total = 0;
    char32_t previous = 0;
    // next_code_point moves `at` forward itself, hence no increment here.
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = next_code_point(text, at);
        total += advance(previous, cp, size);
        previous = cp;
    }
    return total;
}

bool Font::rasterize(char32_t cp, float size, GlyphBitmap& out) const {
    if (!face_) return false;
    float scale = face_->em_scale * size;
    int index = face_->glyph(cp).index;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, index, scale, scale, &x0, &y0, &x1, &y1);
    out.x0 = x0;
    out.y0 = y0;
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    // Replaces whatever a reused bitmap held before, so nothing of an earlier glyph shows through.
    out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    // The second width is the row stride: rows are packed without padding.
    if (out.width > 0 && out.height > 0)
        stbtt_MakeGlyphBitmap(&face_->info, out.pixels.data(), out.width, out.height, out.width,
                              scale, scale, index);
    return true;
}

}  // namespace engine::ui
