/*
 * Turns a pair of shader sources into a linked GL program and holds its name until destruction.
 * The constructor compiles both stages, each with its version line swapped for the platform's,
 * then links them; a driver's refusal becomes an exception carrying its log. A GL context has to
 * be current throughout.
 */
#include "engine/render/gl/gl_program.h"

#include <stdexcept>
#include <utility>

namespace engine::gl {

namespace {

// The sources are written against the desktop's version line; this platform's takes its place.
std::string with_platform_version(const std::string& source) {
    if (source.rfind("#version", 0) != 0) return source;
    std::size_t end = source.find('\n');
    // The old line's newline is cut with it, so kShaderVersion has to end in one of its own.
    return kShaderVersion + (end == std::string::npos ? std::string() : source.substr(end + 1));
}

GLuint compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    const std::string versioned = with_platform_version(source);
    const char* text = versioned.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("render: the " + name + " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

Program::Program(const std::string& vertex, const std::string& fragment, const std::string& name) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Deleting an attached shader merely flags it; the driver frees it once the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        throw std::runtime_error("render: the " + name + " shader does not link: " + log);
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// The source is left with 0, so its destructor deletes nothing and the program has one owner.
Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

}  // namespace engine::gl
