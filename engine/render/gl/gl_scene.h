// The 3D part of a GL frame: it uploads and draws the scene passes of a DrawList (draw_list.h):
// the shadow map, the opaque batches, the sky, the transparent batches. It decides nothing of what
// is drawn; docs/renderer.md says what each pass expects of the GL state and leaves.
//
// Meshes are uploaded the first time a batch draws them and kept until the library replaces
// (then that one is uploaded again into its own buffers) or removes them. Each batch is one
// instanced draw from one stream buffer holding the frame's instances, uploaded only when it
// changed. The sun and the ambient light every surface; the list's point and spot lights are
// added per fragment, as uniforms of the same draws, on the batches they reach.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_textures.h"

namespace engine {
class TextureLibrary;
struct MeshData;
}  // namespace engine

namespace engine::gl {

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void draw(const DrawList& list, TextureCache& textures, const TextureLibrary& library);
    // A texture camera's view (texture_views.h) into the framebuffer the caller bound: its scene
    // only, with no shadow map, leaving the screen's shadow maps as they are.
    void draw_offscreen(const DrawList& list, TextureCache& textures,
                        const TextureLibrary& library);

private:
    struct GpuMesh {
        std::shared_ptr<const MeshData> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
    };

    // The uploaded copy of the batch's mesh, (re)uploaded when the library's mesh changed.
    const GpuMesh& mesh(const DrawMesh& m);
    // (Re)fills `m`'s buffers from `source`, making them the first time.
    void upload(GpuMesh& m, std::shared_ptr<const MeshData> source);
    static void release(GpuMesh& m);
    void upload_instances(const std::vector<DrawInstance>& instances);
    void draw_batches(const std::vector<DrawBatch>& batches, bool shadow_pass,
                      TextureCache& textures, const TextureLibrary& library);
    void bind_instances(std::size_t first);
    void scene_uniforms(const SceneView& view, const Mat4& shadow_view_projection);
    void draw_shadow_map(const DrawList& list, TextureCache& textures,
                         const TextureLibrary& library);
    void local_light_uniforms(const std::vector<LocalLight>& local);
    void draw_sky(const SkyDraw& sky, const SceneView& view, TextureCache& textures,
                  const TextureLibrary& library);
    void make_shadow_maps(int size);
    struct ShadowMap;
    // Clears the bound framebuffer and draws the list's scene, sampling `sampled` for shadows.
    void draw_view(const DrawList& list, const ShadowMap* sampled, TextureCache& textures,
                   const TextureLibrary& library);

    Program depth_, sky_;
    struct LitUniforms {
        GLint view_proj, light_view_proj, color, tex_offset, use_texture, emission, texture, shadow,
            shadows, sun_dir, sun_color, ambient, eye, fog, light_position, light_color,
            light_direction, light_cone;
    };
    static LitUniforms lit_uniforms(const Program& p);
    // The lit program with 0, 2, 4 and 8 light slots: what no point or spot light reaches draws
    // with none, the rest with the smallest that holds the frame's lights.
    struct LitProgram {
        Program program;
        LitUniforms u{};
        std::size_t slots = 0;
    };
    std::vector<LitProgram> lit_;
    std::size_t lit_variant_ = 0;  // this frame's, for what its lights reach
    struct {
        GLint light_view_proj;
    } depth_u_{};
    struct {
        GLint inv_view_proj, color, use_texture, texture, rotation, fog;
    } sky_u_{};

    std::unordered_map<std::string, GpuMesh> meshes_;
    std::vector<DrawInstance> uploaded_instances_;
    GLuint instance_vbo_ = 0;
    std::size_t instance_capacity_ = 0;
    GLuint sky_vao_ = 0;
    // Two shadow maps used a frame apart: each frame draws one and the scene samples the other,
    // drawn the frame before, so the rasteriser never has to finish a map while the scene that
    // reads it waits (the shadows lag the scene by one frame; docs/renderer.md).
    struct ShadowMap {
        GLuint fbo = 0, texture = 0;
        Mat4 view_projection;  // the light's, when it was drawn
        bool drawn = false;    // in the frame before this one
    };
    ShadowMap shadow_maps_[2];
    std::size_t shadow_next_ = 0;  // the map this frame draws
    int shadow_size_ = 0;
};

}  // namespace engine::gl
