// The 3D part of a GL frame: shadow map, opaque meshes, sky, particles and transparent meshes,
// as the engine's mesh renderers, lights, particle bursts and render settings say.
//
// Meshes are uploaded once per MeshLibrary entry and kept until the library replaces (then that
// one is uploaded again) or removes them. Every frame the enabled renderers are grouped by mesh,
// sub-mesh and material, and each group is one instanced draw (the per-instance matrices go into
// one stream buffer), so a city of many props with a few materials stays within a few hundred
// draws. Groups are culled per instance against the view (and the shadow map's box). The sun and
// the ambient light every surface; a few point and spot lights that reach the view (see
// local_lights.h) are added per fragment, as uniforms of the same draws.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_textures.h"
#include "engine/render/gl/mat4.h"
#include "engine/render/render_backend.h"

namespace engine {
class Engine;
class Light;
class Renderer;
class Material;
class MeshLibrary;
struct MeshData;
}  // namespace engine

namespace engine::gl {

struct LocalLight;

// Shadow-map size and reach for each graphics quality level (level 0: no shadows).
struct ShadowQuality {
    int map_size;
    float distance;  // metres of scene in front of the camera that cast shadows
};
ShadowQuality shadow_quality(int level);

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void draw(Engine& engine, Renderer& renderer, TextureCache& textures, int width, int height,
              FrameStats& stats);

private:
    struct GpuMesh {
        std::shared_ptr<const MeshData> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        struct Range {
            std::uint32_t first, count;
        };
        std::vector<Range> submeshes;
        Vec3 center, extent;  // of the bounding box
        float radius = 0;
    };
    struct Instance {
        float model[16];
        float normal[9];
        float emission;  // the renderer's: how strongly an emissive material glows
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        std::size_t submesh = 0;
        const Material* material = nullptr;   // nullptr: a particle
        std::vector<Instance> seen, casting;  // camera-visible, shadow-casting
        std::size_t seen_first = 0, casting_first = 0;
        float nearest = 0;  // distance of the nearest seen instance (transparent sorting)
        bool transparent = false;
        bool lit_by_local = false;  // a local light reaches one of its seen instances
        std::uint64_t last_used = 0;
    };
    struct BatchKey {
        const GpuMesh* mesh;
        std::size_t submesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };

    static float square_distance(const Instance& instance, Vec3 to);
    const GpuMesh* mesh(const MeshLibrary& library, const std::string& name);
    void sync_meshes(const MeshLibrary& library);
    // (Re)fills `m`'s buffers from `source`, making them the first time.
    void upload(GpuMesh& m, std::shared_ptr<const MeshData> source);
    static void release(GpuMesh& m);
    void add(const GpuMesh& m, std::size_t submesh, const Material* material, const Mat4& model,
             Vec3 position, Vec3 scale, Quat rotation, float emission);
    void draw_batches(bool shadow_pass, bool transparent, TextureCache& textures,
                      const TextureLibrary& library, FrameStats& stats);
    void bind_instances(std::size_t first);
    void local_light_uniforms(const std::vector<LocalLight>& local);
    void make_shadow_map(int size);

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
    std::set<std::string, std::less<>> missing_logged_;
    std::uint64_t mesh_revision_ = ~std::uint64_t(0);

    std::vector<Batch> batches_;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batch_index_;
    std::vector<Instance> frame_instances_, uploaded_instances_;
    std::vector<std::size_t> order_;
    std::vector<const Light*> lights_;  // this frame's enabled point and spot lights
    std::vector<LocalLight> local_;     // and those it shades with
    GLuint instance_vbo_ = 0;
    std::size_t instance_capacity_ = 0;
    GLuint sky_vao_ = 0;
    GLuint shadow_fbo_ = 0, shadow_texture_ = 0;
    int shadow_size_ = 0;
    std::uint64_t frame_ = 0;

    // This frame's views, for culling while gathering.
    Frustum camera_frustum_, light_frustum_;
    bool shadows_on_ = false;
    Vec3 eye_;
};

}  // namespace engine::gl
