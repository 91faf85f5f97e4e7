// The framebuffers texture cameras draw into (texture_camera.h): one per drawn texture, its
// colour the TextureCache's copy of that texture and a depth buffer of its size. Made the first
// time the texture is drawn, made again when the library replaces the texture, and dropped when
// the library no longer holds it. Each frame's due views (texture_views.h) are drawn before the
// screen's scene, which then shows them.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_scene.h"
#include "engine/render/gl/gl_textures.h"
#include "engine/render/texture_views.h"

namespace engine::gl {

class TextureTargets {
public:
    TextureTargets() = default;
    ~TextureTargets();
    TextureTargets(const TextureTargets&) = delete;
    TextureTargets& operator=(const TextureTargets&) = delete;

    // Draws each view into its texture; leaves the default framebuffer bound.
    void draw(const std::vector<TextureView>& views, ScenePass& scene, TextureCache& textures,
              const TextureLibrary& library);

private:
    struct Target {
        std::shared_ptr<const TextureData> source;  // the texture it draws into, as attached
        GLuint fbo = 0, depth = 0;
        bool complete = false;
    };
    // The target of `name`, (re)made for the library's texture of that name now.
    Target& target(const std::string& name, TextureCache& textures, const TextureLibrary& library);
    static void release(Target& t);

    std::unordered_map<std::string, Target> targets_;
};

}  // namespace engine::gl
