/*
 * Keeps one framebuffer per drawn texture name and renders each view's draw list into it. draw()
 * first drops targets whose name has left the library, then has target() find or rebuild the one
 * for each view and binds it for the scene pass. The colour attachment belongs to the
 * TextureCache, so the cache must be synced with the library before draw(), or get() may answer
 * with the copy of a replaced picture.
 */
#include "engine/render/gl/gl_texture_targets.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine::gl {

TextureTargets::~TextureTargets() {
    for (auto& [name, t] : targets_) release(t);
}

void TextureTargets::release(Target& t) {
    // GL ignores the name 0 here, so an empty or half-made target can be released too.
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

TextureTargets::Target& TextureTargets::target(const std::string& name, TextureCache& textures,
                                               const TextureLibrary& library) {
    Target& t = targets_[name];
    std::shared_ptr<const TextureData> source = library.find_shared(name);
    if (t.source == source) return t;
    release(t);
    // Stored before the checks below, so a target that fails is not retried, nor its error logged
    // again, until the library holds another source.
    t.source = source;
    const GLuint color = textures.get(library, name);
    if (!source || color == 0) return t;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, source->width, source->height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!t.complete)
        log_error("render: the driver cannot draw into the texture '" + name +
                  "'; it keeps its plain picture");
    return t;
}

void TextureTargets::draw(const std::vector<TextureView>& views, ScenePass& scene,
                          TextureCache& textures, const TextureLibrary& library) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (library.find(it->first)) {
            ++it;
            continue;
        }
        release(it->second);
        it = targets_.erase(it);
    }
    for (const TextureView& view : views) {
        const Target& t = target(view.texture, textures, library);
        if (!t.complete) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        scene.draw_offscreen(view.list, textures, library);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
