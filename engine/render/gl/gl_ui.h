// The UI part of a GL frame, drawn over the scene in window pixels: every enabled canvas's images
// (with their fill), texts (glyphs rasterised with the UI's font into one atlas), the tints of
// buttons under or held by the pointer, the caret of the focused input field, and the frame-time
// overlay's lines. Quads are collected in draw order and issued as one draw per run of the same
// texture (the atlas holds a white block, so plain images share the text's draw). An element
// whose transform is turned about z is drawn turned about its pivot, and its children with it
// (layout and hit-testing stay upright).
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_textures.h"
#include "engine/render/render_backend.h"
#include "engine/ui/geometry.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {
class Font;
class Image;
class Text;
class UiSystem;
}  // namespace engine::ui

namespace engine::gl {

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Draws the canvases, then `overlay_lines` (when not empty) in the top-left corner.
    void draw(Engine& engine, TextureCache& textures, int width, int height,
              const std::vector<std::string>& overlay_lines, FrameStats& stats);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Run {
        GLuint texture;
        bool coverage;  // the atlas: its red channel is the alpha
        std::size_t first, count;
    };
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

    void visit(GameObject& object, const TextureLibrary& library, TextureCache& textures);
    void image(const ui::Image& image, Color tint, const TextureLibrary& library,
               TextureCache& textures);
    // Draws one line of text with its pen on the baseline at (x, y); returns the pen's end.
    float line(std::string_view text, float x, float y, float pixel_size, Color color);
    void text(const ui::Text& text, bool caret);
    void rect(ui::Rect r, Color c);
    void quad(ui::Vec2 a, ui::Vec2 b, ui::Vec2 c, ui::Vec2 d, ui::Vec2 ta, ui::Vec2 tb, ui::Vec2 tc,
              ui::Vec2 td, Color color, GLuint texture, bool coverage);
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture, bool coverage);
    const Glyph& glyph(char32_t cp, int pixel_size);
    ui::Vec2 white_uv() const;

    Program program_;
    GLint u_screen_ = -1, u_texture_ = -1, u_coverage_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t vbo_capacity_ = 0;
    GLuint atlas_ = 0;
    int atlas_size_ = 1024;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;

    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    Placement placement_;
    const ui::Font* font_ = nullptr;
    ui::UiSystem* ui_ = nullptr;
    double time_ = 0;
};

}  // namespace engine::gl
