/*
 * Turns the UI into triangles in screen pixels, y up, grouped into runs that share a texture.
 * `build` has the UI laid out, then `visit` walks each canvas, parent before child, and passes
 * images and texts to the drawing methods, which end in `triangle`, where the current placement is
 * applied. Letters and coverage pictures share an atlas whose caches outlive the frame, so a list
 * carries pixels for new entries alone and has to be uploaded even if its triangles are not
 * wanted.
 */
#include "engine/render/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/button_tint.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {

using ui::Vec2;

constexpr int kRadialSteps = 48;
constexpr float kOverlaySize = 16;
constexpr float kCaretWidth = 2;

// Null stands for the atlas. Contents are compared too, because two images naming one sprite each
// hold their own string.
bool same_texture(const std::string* a, const std::string* b) {
    return a == b || (a && b && *a == *b);
}

}  // namespace

// The middle of the white block in the atlas corner, so plain colours can share a run with text.
Vec2 UiDraw::white_uv() {
    float c = float(kUiAtlasWhite) / 2 / float(kUiAtlasSize);
    return {c, c};
}

// Fills the atlas in shelves, left to right and then down, with an empty texel between neighbours.
// An accepted call may have emptied both caches, so don't use references into them from before it.
bool UiDraw::place(int width, int height, int& x, int& y) {
    if (width >= kUiAtlasSize || height >= kUiAtlasSize) return false;
    if (shelf_x_ + width + 1 > kUiAtlasSize) {
        shelf_x_ = 0;
        shelf_y_ += shelf_height_ + 1;
        shelf_height_ = 0;
    }
    if (shelf_y_ + height + 1 > kUiAtlasSize) {
        // Full: start the atlas over (what was kept this frame may show garbled once).
        glyphs_.clear();
        coverage_.clear();
        shelf_x_ = kUiAtlasWhite + 1;
        shelf_y_ = 0;
        shelf_height_ = 0;
    }
    x = shelf_x_;
    y = shelf_y_;
    shelf_x_ += width + 1;
    shelf_height_ = std::max(shelf_height_, height);
    return true;
}

// Returns the cached letter, or rasterises it and queues its pixels. A letter without pixels, such
// as a space, is cached with zero size, and `line` then skips its quad. The entry goes in after
// `place`, which may empty the map.
const UiDraw::Glyph& UiDraw::glyph(char32_t cp, int pixel_size) {
    // The code point sits above 16 bits of size: 'A' (65) at 20 pixels gives 65 * 65536 + 20 =
    // 4259860.
    std::uint64_t key = std::uint64_t(cp) << 16 | std::uint64_t(pixel_size & 0xFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    ui::GlyphBitmap bitmap;
    if (font_ && font_->rasterize(cp, float(pixel_size), bitmap)) {
        g.ok = true;
        g.width = bitmap.width;
        g.height = bitmap.height;
        g.x0 = bitmap.x0;
        g.y0 = bitmap.y0;
        if (g.width > 0 && g.height > 0 && place(g.width, g.height, g.x, g.y))
            out_->glyphs.push_back({g.x, g.y, g.width, g.height, std::move(bitmap.pixels)});
        else
            g.width = g.height = 0;
    }
    return glyphs_.emplace(key, g).first->second;
}

// Puts a picture's alpha into the atlas; null when it is missing, malformed or too big. Use the
// result before the next `place`.
const UiDraw::Glyph* UiDraw::coverage_picture(const std::string& name) {
    std::shared_ptr<const TextureData> source = textures_->find_shared(name);
    if (!source || !source->usable()) return nullptr;
    // Comparing pointers notices a picture replaced under the same name. The cache holds a share
    // of the old one, so the new one can't have its address.
    if (auto it = coverage_.find(name); it != coverage_.end() && it->second.source == source)
        return &it->second.where;
    Glyph g;
    if (!place(source->width, source->height, g.x, g.y)) return nullptr;
    g.ok = true;
    g.width = source->width;
    g.height = source->height;
    std::vector<std::uint8_t> alpha(std::size_t(g.width) * std::size_t(g.height));
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = source->rgba[i * 4 + 3];
    out_->glyphs.push_back({g.x, g.y, g.width, g.height, std::move(alpha)});
    return &(coverage_[name] = {std::move(source), g}).where;
}

// Extends the last run if the texture matches, else opens a new one, which keeps the drawing
// order. Text, plain box, text is one run; text, textured image, text is three. A run keeps the
// pointer to the name, so the image must outlive the use of the list.
void UiDraw::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                      const std::string* texture) {
    std::vector<UiRun>& runs = out_->runs;
    if (runs.empty() || !same_texture(runs.back().texture, texture))
        runs.push_back({texture, out_->vertices.size(), 0});
    for (const UiVertex* v : {&a, &b, &c}) {
        UiVertex placed = *v;
        Vec2 p = placement_({v->x, v->y});
        placed.x = p.x;
        placed.y = p.y;
        out_->vertices.push_back(placed);
    }
    runs.back().count += 3;
}

void UiDraw::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td, Color k,
                  const std::string* texture) {
    UiVertex va{a.x, a.y, ta.x, ta.y, k.r, k.g, k.b, k.a};
    UiVertex vb{b.x, b.y, tb.x, tb.y, k.r, k.g, k.b, k.a};
    UiVertex vc{c.x, c.y, tc.x, tc.y, k.r, k.g, k.b, k.a};
    UiVertex vd{d.x, d.y, td.x, td.y, k.r, k.g, k.b, k.a};
    triangle(va, vb, vc, texture);
    triangle(va, vc, vd, texture);
}

void UiDraw::rect(ui::Rect r, Color c) {
    Vec2 w = white_uv();
    quad(r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}, w, w, w, w, c, nullptr);
}

// Scans until the first alpha below 255 and keeps the answer while the name leads to the same
// picture. A missing picture is not opaque and is looked up again each time.
bool UiDraw::opaque_texture(const std::string& name) {
    std::shared_ptr<const TextureData> source = textures_->find_shared(name);
    Opacity& known = opacity_[name];
    if (known.source == source && source) return known.opaque;
    known = {source, source != nullptr};
    if (source)
        for (std::size_t i = 3; i < source->rgba.size() && known.opaque; i += 4)
            known.opaque = source->rgba[i] == 255;
    return known.opaque;
}

void UiDraw::image(const ui::Image& image, Color tint) {
    auto* rt = image.game_object().get_component<ui::RectTransform>();
    if (!rt) return;
    ui::Rect r = rt->screen_rect();
    if (r.empty() || tint.a <= 0) return;
    // A missing or malformed picture draws as its plain colour.
    const TextureData* picture = image.sprite.empty() ? nullptr : textures_->find(image.sprite);
    const std::string* texture = picture && picture->usable() ? &image.sprite : nullptr;
    // A coverage picture is drawn from its place in the atlas; plain images from its white block.
    const Glyph* in_atlas = texture && picture->coverage ? coverage_picture(image.sprite) : nullptr;
    if (texture && picture->coverage) texture = nullptr;
    bool coverage = texture == nullptr;
    // Texture coordinates from a place in the picture (0..1, the top row at 0).
    auto picture_uv = [&](Vec2 t) -> Vec2 {
        if (in_atlas) {
            float inv = 1.0f / float(kUiAtlasSize);
            return {(float(in_atlas->x) + t.x * float(in_atlas->width)) * inv,
                    (float(in_atlas->y) + t.y * float(in_atlas->height)) * inv};
        }
        if (coverage) return white_uv();
        return t;
    };
    // The picture's shown part stretched over the rectangle: its top row at the rectangle's top.
    const ui::Rect& part = image.uv_rect;
    // Screen y grows upward, picture rows downward. In a rectangle from (100, 100) to (300, 200)
    // showing the whole picture, (100, 200) maps to (0, 0) and (150, 175) to (0.25, 0.25).
    auto uv = [&](Vec2 p) -> Vec2 {
        return picture_uv({part.min.x + (p.x - r.min.x) / r.width() * part.width(),
                           part.min.y + (r.max.y - p.y) / r.height() * part.height()});
    };
    // A turned element (a steering wheel, the lucky wheel) is turned by the placement its visit
    // set; layout itself never turns.
    float amount = image.fill_amount();
    if (image.fill_method == ui::FillMethod::none || amount >= 1) {
        const Placement upright;
        const bool placed_upright = placement_.ax == upright.ax && placement_.bx == upright.bx &&
                                    placement_.cx == upright.cx && placement_.ay == upright.ay &&
                                    placement_.by == upright.by && placement_.cy == upright.cy;
        // What was drawn so far can go only if this rectangle hides it all: full tint alpha, no
        // turn (which could bare the corners), edges at or past the screen's, no see-through
        // texel. Atlas pictures are left out because their alpha is their shape.
        if (tint.a >= 1 && placed_upright && r.min.x <= 0 && r.min.y <= 0 && r.max.x >= screen_.x &&
            r.max.y >= screen_.y && !in_atlas && (coverage || opaque_texture(image.sprite))) {
            // Nothing drawn before it shows. A plain colour is the surface's clear colour: a
            // software rasteriser clears a screen far faster than it fills one.
            out_->covers_screen = true;
            // `glyphs` stays: the caches already hold those letters and won't queue them again, so
            // later text would lack their pixels.
            out_->vertices.clear();
            out_->runs.clear();
            out_->backdrop.reset();
            if (coverage) {
                out_->backdrop = Color{tint.r, tint.g, tint.b, 1};
                return;
            }
        }
        if (picture && picture->slice > 0 && (texture || in_atlas)) {
            sliced(r, *picture, picture_uv, tint, texture);
            return;
        }
        Vec2 a = r.min, b{r.max.x, r.min.y}, c = r.max, d{r.min.x, r.max.y};
        quad(a, b, c, d, uv(a), uv(b), uv(c), uv(d), tint, texture);
    } else if (image.fill_method == ui::FillMethod::horizontal) {
        if (amount <= 0) return;
        float x = r.min.x + r.width() * amount;
        Vec2 a = r.min, b{x, r.min.y}, c{x, r.max.y}, d{r.min.x, r.max.y};
        quad(a, b, c, d, uv(a), uv(b), uv(c), uv(d), tint, texture);
    } else {
        // Clockwise from the top, out to the rectangle's edge.
        if (amount <= 0) return;
        Vec2 center = r.center();
        float hw = r.width() / 2, hh = r.height() / 2;
        auto edge = [&](float angle) {
            float sx = std::sin(angle), cy = std::cos(angle);
            // Distance along the ray to the side or to the top or bottom edge, whichever is
            // nearer; 1e30 rules out a division by almost zero. In a 100 by 100 square at 45
            // degrees both are 50 / 0.7071 = 70.7, the corner.
            float k = std::min(std::abs(sx) > 1e-6f ? hw / std::abs(sx) : 1e30f,
                               std::abs(cy) > 1e-6f ? hh / std::abs(cy) : 1e30f);
            return Vec2{center.x + sx * k, center.y + cy * k};
        };
        // A share of the full turn's steps, rounded up: an amount of 0.3 needs 14.4, so 15
        // triangles of 7.2 degrees.
        int steps = std::max(1, int(std::ceil(amount * kRadialSteps)));
        float end = amount * 2 * std::numbers::pi_v<float>;
        Vec2 previous = edge(0);
        auto vertex = [&](Vec2 p) {
            Vec2 t = uv(p);
            return UiVertex{p.x, p.y, t.x, t.y, tint.r, tint.g, tint.b, tint.a};
        };
        for (int i = 1; i <= steps; ++i) {
            Vec2 next = edge(end * float(i) / float(steps));
            triangle(vertex(center), vertex(previous), vertex(next), texture);
            previous = next;
        }
    }
}

void UiDraw::sliced(ui::Rect r, const TextureData& picture,
                    const std::function<ui::Vec2(ui::Vec2)>& picture_uv, Color tint,
                    const std::string* texture) {
    // The corners keep their shape: scaled alike both ways, by the smaller of the two stretches
    // but never magnified (so they stay sharp), and at most half the rectangle.
    const float k =
        std::min({r.width() / float(picture.width), r.height() / float(picture.height), 1.0f});
    // A 32 by 32 picture with slice 8 in a 200 by 24 rectangle has k = min(6.25, 0.75, 1) = 0.75,
    // so corners of 6 pixels: x is cut 6 and 194 pixels from the left, u at 0.25 and 0.75.
    const float cx = std::min(float(picture.slice) * k, r.width() / 2);
    const float cy = std::min(float(picture.slice) * k, r.height() / 2);
    const float sx = float(picture.slice) / float(picture.width);
    const float sy = float(picture.slice) / float(picture.height);
    const float xs[] = {r.min.x, r.min.x + cx, r.max.x - cx, r.max.x};
    const float ys[] = {r.max.y, r.max.y - cy, r.min.y + cy, r.min.y};  // from the top
    const float us[] = {0, sx, 1 - sx, 1};
    const float vs[] = {0, sy, 1 - sy, 1};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            Vec2 a{xs[column], ys[row + 1]}, b{xs[column + 1], ys[row + 1]};
            Vec2 c{xs[column + 1], ys[row]}, d{xs[column], ys[row]};
            // A slice of half the picture can leave no middle: 16 of 32 at a height of 24 gives
            // two corners of 12.
            if (c.x - a.x <= 0 || c.y - a.y <= 0) continue;
            quad(a, b, c, d, picture_uv({us[column], vs[row + 1]}),
                 picture_uv({us[column + 1], vs[row + 1]}), picture_uv({us[column + 1], vs[row]}),
                 picture_uv({us[column], vs[row]}), tint, texture);
        }
}

// Draws from `x` along the baseline `y` and returns where the pen ends, which `text` needs for the
// caret. Letters are rasterised at a whole pixel size, while the pen advances by the exact one.
float UiDraw::line(std::string_view s, float x, float y, float pixel_size, Color color) {
    int px = std::max(1, int(std::lround(pixel_size)));
    char32_t previous = 0;
    float pen = x;
    float inv = 1.0f / float(kUiAtlasSize);
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = ui::next_code_point(s, i);
        // The adjustment for the pair alone. If the pair's advance is 9.5 and the letter's own 10,
        // the pen steps back 0.5 before the letter and moves on 10 after it.
        pen += font_->advance(previous, cp, pixel_size) - font_->advance(0, cp, pixel_size);
        const Glyph& g = glyph(cp, px);
        if (g.width > 0) {
            float x0 = std::round(pen) + float(g.x0), top = std::round(y) - float(g.y0);
            float x1 = x0 + float(g.width), bottom = top - float(g.height);
            Vec2 t0{float(g.x) * inv, float(g.y) * inv};
            Vec2 t1{float(g.x + g.width) * inv, float(g.y + g.height) * inv};
            quad({x0, bottom}, {x1, bottom}, {x1, top}, {x0, top}, {t0.x, t1.y}, t1, {t1.x, t0.y},
                 t0, color, nullptr);
        }
        pen += font_->advance(0, cp, pixel_size);
        previous = cp;
    }
    return pen;
}

void UiDraw::text(const ui::Text& t, bool caret) {
    auto* rt = t.game_object().get_component<ui::RectTransform>();
    if (!rt || !font_) return;
    ui::Rect r = rt->screen_rect();
    float k = rt->screen_scale().y;
    float px = float(t.font_size) * k;
    if (px < 1) return;
    std::vector<std::string> lines = t.lines();
    // An empty field has no lines; one empty line gives its caret a place.
    if (lines.empty() && caret) lines.emplace_back();
    float line_height = t.line_height() * k;
    float total = line_height * float(lines.size());
    // The values run row by row from the top left: 5 is column 2, row 1, so right-aligned at
    // middle height.
    int column = int(t.alignment) % 3, row = int(t.alignment) / 3;
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + total / 2 : r.min.y + total;
    // Centre the glyphs' box (ascent to descent) in each line's height.
    float ascent = font_->ascent(px), descent = font_->descent(px);
    // With ascent 15, descent -5 and a line height of 24, the spare 4 is halved and the baseline
    // lies 2 + 15 = 17 below `top`.
    float baseline = top - (line_height - (ascent - descent)) / 2 - ascent;
    float end = r.min.x;
    for (const std::string& s : lines) {
        float w = font_->width(s, px);
        float x = column == 0 ? r.min.x : column == 1 ? r.center().x - w / 2 : r.max.x - w;
        end = line(s, x, baseline, px, t.color);
        baseline -= line_height;
    }
    // The caret blinks after the text's end, on its last line.
    if (caret && std::fmod(time_, 1.0) < 0.6) {
        // Undoes the loop's last step, which went one line too far for the caret.
        baseline += line_height;
        rect({{end + 1, baseline + descent}, {end + 1 + kCaretWidth, baseline + ascent}}, t.color);
    }
}

// Draws an object's image, then its text, then its children, so children lie over their parent. An
// inactive object hides its whole subtree. `placement_` gathers the turns of the ancestors and is
// put back at the end, or siblings would inherit this object's turn.
void UiDraw::visit(GameObject& object) {
    if (!object.active_in_hierarchy()) return;
    const Placement outer = placement_;
    float turn = object.transform().local_rotation().euler_degrees().z;
    auto* placed = object.get_component<ui::RectTransform>();
    if (placed && turn != 0) {
        // Turned about the pivot, counter-clockwise for a positive angle, then placed as the
        // parent is.
        float radians = turn * std::numbers::pi_v<float> / 180;
        float cs = std::cos(radians), sn = std::sin(radians);
        Vec2 pivot = placed->local_to_screen({0, 0});
        // Maps x to ax + bx * x + cx * y, and y likewise. For 90 degrees about (100, 50) that is
        // 150 - y and x - 50, which keeps the pivot in place and moves (110, 50) to (100, 60).
        Placement own{pivot.x - cs * pivot.x + sn * pivot.y, cs, -sn,
                      pivot.y - sn * pivot.x - cs * pivot.y, sn, cs};
        // Applies `own` first and `outer` second: the pivot comes from layout, which knows no
        // turns, so the parent's turn has to follow.
        placement_ = {outer.ax + outer.bx * own.ax + outer.cx * own.ay,
                      outer.bx * own.bx + outer.cx * own.by,
                      outer.bx * own.cx + outer.cx * own.cy,
                      outer.ay + outer.by * own.ax + outer.cy * own.ay,
                      outer.by * own.bx + outer.cy * own.by,
                      outer.by * own.cx + outer.cy * own.cy};
    }
    if (auto* img = object.get_component<ui::Image>(); img && img->enabled())
        image(*img, ui::shown_color(*ui_, *img));
    if (auto* t = object.get_component<ui::Text>(); t && t->enabled()) {
        ui::InputField* field = ui_->focused_field();
        text(*t, field && field->text_component.get() == t);
    }
    for (Transform* child : object.transform().children()) visit(child->game_object());
    placement_ = outer;
}

void UiDraw::build(Engine& engine, int width, int height,
                   const std::vector<std::string>& overlay_lines, UiDrawList& out) {
    out_ = &out;
    out.vertices.clear();
    out.runs.clear();
    out.glyphs.clear();
    out.covers_screen = false;
    out.backdrop.reset();
    screen_ = {float(width), float(height)};
    placement_ = {};
    time_ = engine.time().realtime_since_startup();
    ui_ = &engine.system<ui::UiSystem>();
    ui_->set_screen_size({float(width), float(height)});
    // Must come after the screen size is set and before the walk, which reads the rectangles.
    ui_->lay_out_for_drawing();
    font_ = &ui_->font();
    textures_ = &engine.system<TextureLibrary>();
    for (ui::Canvas* canvas : ui_->draw_order())
        if (canvas->alive()) visit(canvas->game_object());

    if (!overlay_lines.empty()) {
        float lh = font_->line_height(kOverlaySize);
        float w = 0;
        for (const std::string& s : overlay_lines) w = std::max(w, font_->width(s, kOverlaySize));
        float top = float(height) - 8;
        // The text runs from 12 to at most 12 + w, so the box leaves 8 pixels on either side. On a
        // screen 600 high, two lines of 20 give a box from 544 to 596.
        rect({{4, top - lh * float(overlay_lines.size()) - 8}, {w + 20, top + 4}},
             {0, 0, 0, 0.65f});
        float baseline = top - font_->ascent(kOverlaySize);
        for (const std::string& s : overlay_lines) {
            line(s, 12, baseline, kOverlaySize, {1, 1, 0.6f, 1});
            baseline -= lh;
        }
    }
}

}  // namespace engine
