// The step between the engine's scene and a drawing backend: each frame it finds what the
// drawing camera sees and what casts shadows into the view, groups it into instanced batches,
// picks the lights, moves the particles and collects the UI, and writes it all into a DrawList
// (draw_list.h) for the backend to upload and draw. It keeps no GPU object and needs none, so a
// recording backend (recording_backend.h) draws the same lists headless.
//
// Grouping: every enabled renderer's sub-meshes are grouped by mesh, sub-mesh and material, each
// group one batch; instances are culled one by one against the view (and the shadow map's box),
// so a city of many props with a few materials stays within a few hundred draws. The groups are
// kept between frames and dropped when unused for a while.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/mat4.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Engine;
class Light;
class MeshLibrary;
class Renderer;

// Shadow-map size and reach for each graphics quality level (level 0: no shadows).
struct ShadowQuality {
    int map_size;
    float distance;  // metres of scene in front of the camera that cast shadows
};
ShadowQuality shadow_quality(int level);

// Where a view is drawn from and what it leaves out. The screen's camera draws everything; a
// texture camera (texture_camera.h) draws a cheaper view.
struct ViewPoint {
    Vec3 eye;
    Quat rotation;
    float field_of_view = 60;  // vertical, in degrees
    float far_plane = 2500;
    bool mirrored = false;  // left and right swapped
    // The picture's first row is its top, as in the TextureLibrary's pictures (a texture
    // camera's view); the screen's first row is its bottom.
    bool top_row_first = false;
    bool shadows = true, local_lights = true, transparent = true;
    // Surfaces whose material shows this main texture are left out (a view of a texture never
    // draws that texture: it would read the picture it is drawing).
    std::string hidden_texture;
};

class DrawListBuilder {
public:
    // Fills `list` (its storage is reused) for a surface of width × height pixels; the
    // frame-time overlay's lines, when not empty, go in the UI's top-left corner.
    void build(Engine& engine, Renderer& renderer, int width, int height,
               const std::vector<std::string>& overlay_lines, DrawList& list);
    // Fills `list` with the scene seen from `view` on a surface of width × height pixels, with
    // no UI.
    void build_view(Engine& engine, Renderer& renderer, const ViewPoint& view, int width,
                    int height, DrawList& list);

private:
    struct Batch {
        const DrawMesh* mesh = nullptr;
        std::size_t submesh = 0;
        const Material* material = nullptr;       // nullptr: a particle
        std::vector<DrawInstance> seen, casting;  // camera-visible, shadow-casting
        float nearest = 0;
        // Flat ground (every seen instance under kFlatHeight tall) and the height of its top.
        bool flat = true;
        float top = 0;
        bool transparent = false;
        bool lit_by_local = false;  // a local light reaches one of its seen instances
        std::uint64_t last_used = 0;
    };
    struct BatchKey {
        const DrawMesh* mesh;
        std::size_t submesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };

    // The scene from `point` (nullptr: no camera draws, the surface is only cleared).
    void build_scene(Engine& engine, Renderer& renderer, const ViewPoint* point, int width,
                     int height, DrawList& list);
    void clear(DrawList& list, int width, int height);
    const DrawMesh* mesh(const MeshLibrary& library, const std::string& name);
    void sync_meshes(const MeshLibrary& library, std::vector<std::string>& gone_names);
    static void describe(DrawMesh& m, std::shared_ptr<const MeshData> source);
    // What a renderer asks of its instances beyond its pose.
    struct Shading {
        float emission = 1, opacity = 1;
        bool cast_shadows = true, local_lights = true;
    };
    void add(const DrawMesh& m, std::size_t submesh, const Material* material, const Mat4& model,
             Vec3 position, Vec3 scale, Quat rotation, Shading shading);
    void add_particles(const DrawMesh& cube, Vec3 origin, float elapsed, float duration, int count);
    // The batches of one pass in draw order: transparent far first, so nearer glass blends over
    // farther; opaque near first, so the depth test spares what lies behind, and the flat
    // ground layers last, the highest first, so each ground pixel is shaded once.
    void pass(bool shadow_pass, bool transparent, std::vector<DrawBatch>& out);
    void drop_unused();

    std::unordered_map<std::string, DrawMesh> meshes_;
    std::set<std::string, std::less<>> missing_logged_;
    std::uint64_t mesh_revision_ = ~std::uint64_t(0);

    std::vector<Batch> batches_;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batch_index_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> seen_first_, casting_first_;  // per batch, in the frame's instances
    std::vector<const Light*> lights_;  // this frame's enabled point and spot lights
    std::uint64_t frame_ = 0;

    // This frame's views, for culling while gathering.
    Frustum camera_frustum_, light_frustum_;
    bool shadows_on_ = false, transparent_on_ = true;
    Vec3 eye_;
    const std::vector<LocalLight>* local_ = nullptr;

    UiDraw ui_;
};

}  // namespace engine
