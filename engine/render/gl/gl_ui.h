// The UI part of a GL frame: it uploads and draws the UI pass of a DrawList (draw_list.h) over
// the scene, in window pixels: the glyphs new to the atlas, then one draw per run of the same
// texture. docs/renderer.md says what it expects of the GL state and leaves.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstddef>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_textures.h"

namespace engine {
class TextureLibrary;
}

namespace engine::gl {

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void draw(const UiDrawList& ui, int width, int height, TextureCache& textures,
              const TextureLibrary& library);

private:
    Program program_;
    GLint u_screen_ = -1, u_texture_ = -1, u_coverage_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t vbo_capacity_ = 0;
    GLuint atlas_ = 0;
};

}  // namespace engine::gl
