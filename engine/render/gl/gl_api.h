// The GL entry points the renderer calls and the version line its shaders open with: OpenGL 3.3
// core through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0, GLSL ES 3.00) in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#ifdef __EMSCRIPTEN__
// The two desktop calls the renderer makes that OpenGL ES names otherwise.
inline void glClearDepth(double depth) {
    glClearDepthf(float(depth));
}
inline void glDrawBuffer(GLenum buffer) {
    glDrawBuffers(1, &buffer);
}
#endif

namespace engine::gl {

// How long a frame waits for the one drawn frames before: WebGL allows no blocking wait (the
// browser paces the frames itself), the desktop waits up to a second.
#ifdef __EMSCRIPTEN__
inline constexpr GLuint64 kFenceWaitNs = 0;
#else
inline constexpr GLuint64 kFenceWaitNs = 1000000000;
#endif

// Replaces the "#version" line every shader source starts with.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderVersion =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

}  // namespace engine::gl
