/*
 * Turns library pictures into GL textures and caches them by name. get() uploads on the first
 * request and afterwards answers from the cache without looking at the library, so sync() has to
 * run after a library change for a replaced picture to be seen. The ids are owned here: callers
 * borrow them until sync() or the destructor deletes them.
 */
#include "engine/render/gl/gl_textures.h"

namespace engine::gl {

namespace {

GLuint upload(const TextureData& t) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.rgba.data());
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.drawn) {
        // Drawn into every few frames: mipmaps would keep the picture it was made with.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (t.smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return id;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, e] : entries_) glDeleteTextures(1, &e.id);
}

void TextureCache::sync(const TextureLibrary& library) {
    // revision_ starts at the largest 64-bit value, so the first sync does not match a library
    // whose count is still small.
    if (library.revision() == revision_) return;
    revision_ = library.revision();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Pointers are compared, not pixels; the entry keeps its source alive, so a new picture
        // cannot reuse the old address. A remembered miss has a null source and goes once the name
        // appears.
        if (library.find_shared(it->first) != it->second.source) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint TextureCache::get(const TextureLibrary& library, const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = entries_.find(name); it != entries_.end()) return it->second.id;
    std::shared_ptr<const TextureData> source = library.find_shared(name);
    // A missing or malformed picture is remembered as 0 until the library changes that name.
    GLuint id = source && source->usable() ? upload(*source) : 0;
    entries_[name] = {std::move(source), id};
    return id;
}

}  // namespace engine::gl
