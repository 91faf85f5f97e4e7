/*
 * Draws the interface as triangles from one streamed vertex buffer, switching textures between
 * runs. The constructor builds the program, the vertex layout and a one-channel glyph atlas;
 * draw() then patches new glyphs into the atlas, uploads the frame's vertices and issues one call
 * per run, from the atlas or from a picture of the TextureCache. A GL context must be current
 * throughout, the destructor included.
 */
#include "engine/render/gl/gl_ui.h"

#include <algorithm>
#include <vector>

namespace engine::gl {

namespace {

// Maps 0..u_screen to clip space's -1..1: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 =
// -0.5. y is not flipped, so 0 is the bottom edge of the viewport.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With u_coverage 1 the red channel only scales the vertex alpha, as the atlas has one channel;
// otherwise the texel multiplies all four components.
const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_coverage == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

}  // namespace

UiPass::UiPass() : program_(kUiVertex, kUiFragment, "ui") {
    u_screen_ = program_.uniform("u_screen");
    u_texture_ = program_.uniform("u_texture");
    u_coverage_ = program_.uniform("u_coverage");
    program_.use();
    glUniform1i(u_texture_, 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attributes read floats 0-1, 2-3 and 4-7 of a vertex, so a change to UiVertex's order has
    // to be made here too.
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    std::vector<unsigned char> blank(std::size_t(kUiAtlasSize) * std::size_t(kUiAtlasSize), 0);
    // A corner block of full coverage: a triangle whose coordinates stay inside it shows its plain
    // vertex colour.
    for (int y = 0; y < kUiAtlasWhite; ++y)
        for (int x = 0; x < kUiAtlasWhite; ++x) blank[std::size_t(y * kUiAtlasSize + x)] = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kUiAtlasSize, kUiAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 blank.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPass::~UiPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
}

void UiPass::draw(const UiDrawList& ui, int width, int height, TextureCache& textures,
                  const TextureLibrary& library) {
    // Glyphs go up even when there is nothing to draw, since the early return below would
    // otherwise drop them.
    if (!ui.glyphs.empty()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const GlyphUpload& g : ui.glyphs)
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE,
                            g.pixels.data());
    }
    if (ui.vertices.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(u_screen_, float(width), float(height));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage each frame (orphaning): the driver may still read the previous frame's.
    vbo_capacity_ = std::max(vbo_capacity_, ui.vertices.size());
    // The capacity never shrinks: after a frame of 600 vertices, one of 200 still allocates 600
    // and fills the first 200.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbo_capacity_ * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(ui.vertices.size() * sizeof(UiVertex)),
                    ui.vertices.data());
    glActiveTexture(GL_TEXTURE0);
    for (const UiRun& run : ui.runs) {
        glBindTexture(GL_TEXTURE_2D, run.texture ? textures.get(library, *run.texture) : atlas_);
        glUniform1i(u_coverage_, run.texture ? 0 : 1);
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
