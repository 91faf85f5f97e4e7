// Shader programs for the GL backend: compiled and linked once, their uniform locations looked up
// once at creation, so a frame only sets values.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <string>

namespace engine::gl {

class Program {
public:
    Program() = default;
    // Compiles and links; a failure throws std::runtime_error with the driver's log.
    Program(const std::string& vertex, const std::string& fragment, const std::string& name);
    ~Program();
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace engine::gl
