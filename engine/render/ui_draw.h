// The UI part of the draw list, in window pixels: every enabled canvas's images (with their fill,
// in the colour the UI system shows them: ui/button_tint.h), texts (glyphs rasterised with the
// UI's font and placed in the glyph atlas as they are first met), the caret of the focused input
// field, and the frame-time overlay's lines. Quads are collected in draw order and grouped into
// runs of the same texture (the atlas holds a white block, so plain images share the text's
// run, and so do coverage pictures: icons, placed in the atlas as they are first met). An element
// whose transform is turned about z is drawn turned about its pivot, and its
// children with it (layout and hit-testing stay upright). An opaque upright image over the whole
// screen (a menu's backdrop) says so, and the scene under it is not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/ui/geometry.h"

namespace engine {
class Engine;
class GameObject;
class TextureLibrary;
struct TextureData;
}  // namespace engine

namespace engine::ui {
class Font;
class Image;
class Text;
class UiSystem;
}  // namespace engine::ui

namespace engine {

class UiDraw {
public:
    // Lays the UI out for a width × height screen and fills `out` (its storage is reused).
    void build(Engine& engine, int width, int height, const std::vector<std::string>& overlay_lines,
               UiDrawList& out);

private:
    // Where the quads of the element being visited land: x' = ax + bx·x + cx·y, and likewise y.
    struct Placement {
        float ax = 0, bx = 1, cx = 0;
        float ay = 0, by = 0, cy = 1;
        ui::Vec2 operator()(ui::Vec2 p) const {
            return {ax + bx * p.x + cx * p.y, ay + by * p.x + cy * p.y};
        }
    };
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas
        int x0 = 0, y0 = 0;                       // from the pen, y down
        bool ok = false;
    };

    void visit(GameObject& object);
    void image(const ui::Image& image, Color tint);
    // Draws one line of text with its pen on the baseline at (x, y); returns the pen's end.
    float line(std::string_view text, float x, float y, float pixel_size, Color color);
    void text(const ui::Text& text, bool caret);
    void rect(ui::Rect r, Color c);
    void quad(ui::Vec2 a, ui::Vec2 b, ui::Vec2 c, ui::Vec2 d, ui::Vec2 ta, ui::Vec2 tb, ui::Vec2 tc,
              ui::Vec2 td, Color color, const std::string* texture);
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                  const std::string* texture);
    const Glyph& glyph(char32_t cp, int pixel_size);
    // A free place of width × height texels in the atlas (starting it over when full); false
    // when it cannot hold that size at all.
    bool place(int width, int height, int& x, int& y);
    // Where the coverage picture of that name lies in the atlas, placing it when it is new or
    // the library replaced it; nullptr when it cannot lie there.
    const Glyph* coverage_picture(const std::string& name);
    static ui::Vec2 white_uv();
    // Whether the picture of that name has no texel that lets anything through (remembered
    // until the library replaces it).
    bool opaque_texture(const std::string& name);

    int shelf_x_ = kUiAtlasWhite + 1, shelf_y_ = 0, shelf_height_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    struct Opacity {
        std::shared_ptr<const TextureData> source;
        bool opaque = false;
    };
    std::unordered_map<std::string, Opacity> opacity_;
    struct Placed {
        std::shared_ptr<const TextureData> source;
        Glyph where;
    };
    std::unordered_map<std::string, Placed> coverage_;

    UiDrawList* out_ = nullptr;
    Placement placement_;
    const ui::Font* font_ = nullptr;
    ui::UiSystem* ui_ = nullptr;
    const TextureLibrary* textures_ = nullptr;
    ui::Vec2 screen_;
    double time_ = 0;
};

}  // namespace engine
