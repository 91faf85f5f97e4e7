// The draw list: everything one frame draws, as plain data, in the order it is drawn. The
// DrawListBuilder (draw_list_builder.h) makes it from the engine's camera, mesh renderers,
// lights, particle bursts, render settings and canvases; a backend (render_backend.h) uploads it
// and draws it, and decides nothing about what is seen. Meshes and textures are named as the
// MeshLibrary and TextureLibrary hold them; the names, materials and mesh data it points at are
// valid in the frame it was built for. docs/renderer.md says what each pass expects and leaves.
//
// The passes, in order: the shadow map (depth of `shadow` from the sun), the scene (cleared,
// then `opaque`, the sky, then `transparent` blended), then the UI over it in window pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/local_lights.h"
#include "engine/render/mat4.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"

namespace engine {

struct MeshData;

// One drawn copy of a mesh: its model matrix, the matrix its normals turn with (the rotation
// over the scale, normalised in the shader), how strongly emissive materials glow on it, and how
// much of a see-through material shows.
// Laid out as the backends' per-instance stream.
struct DrawInstance {
    float model[16];
    float normal[9];
    float emission;
    float opacity;
};

// A mesh of the library as the list draws it: its sub-meshes as ranges of one index list (the
// sub-meshes end to end) and its bounding box.
struct DrawMesh {
    std::string name;
    std::shared_ptr<const MeshData> source;  // nullptr: the library has no mesh of that name
    struct Range {
        std::uint32_t first, count;  // indices
    };
    std::vector<Range> submeshes;
    Vec3 center, extent;
    float radius = 0;
};

// One instanced draw: a sub-mesh with one material, for `count` instances from `first` in
// DrawList::instances.
struct DrawBatch {
    const DrawMesh* mesh = nullptr;
    std::size_t submesh = 0;
    const Material* material = nullptr;  // nullptr: particles
    Color color;
    TextureOffset texture_offset;
    const std::string* texture = nullptr;  // the main texture's name; nullptr for none
    bool emissive = false;                 // the colour shows as it is (with the glow)
    bool local_lights = false;             // a point or spot light of the frame reaches it
    std::size_t first = 0, count = 0;
    float nearest = 0;  // metres from the eye to its nearest instance's bounding sphere

    std::int64_t triangles() const;
};

// The sky: drawn where the opaque scene left the far plane, from each pixel's ray.
struct SkyDraw {
    Mat4 inverse_view_projection;  // of the camera's turn only
    Color color;
    const std::string* texture = nullptr;  // nullptr: a plain gradient
    float rotation = 0;                    // radians about the vertical
};

// What the scene pass is drawn with.
struct SceneView {
    Color clear;
    // false: no camera draws, or the UI covers the surface; the scene is only cleared.
    bool camera = false;
    Mat4 view_projection;
    // Flipped one way (left and right, or top and bottom): the faces wind the other way round on
    // the surface.
    bool mirrored = false;
    Vec3 eye;
    Vec3 sun_direction{0, -1, 0};
    Vec3 sun_light, ambient_light;  // what the sun and the sky add to a surface facing them
    bool fog = false;
    Color fog_color;
    float fog_density = 0;  // per metre; 0 without fog
    bool shadows = false;
    int shadow_map_size = 0;
    Mat4 light_view_projection;      // the shadow map's
    std::vector<LocalLight> lights;  // at most kLocalLightSlots, nearest first
    std::optional<SkyDraw> sky;
};

// The UI pass: triangles in window pixels (y up), drawn in order in runs of one texture.
struct UiVertex {
    float x, y, u, v, r, g, b, a;
};
struct UiRun {
    const std::string* texture = nullptr;  // a picture; nullptr: the glyph atlas (coverage)
    std::size_t first = 0, count = 0;      // vertices
};
// The glyph atlas is one-channel coverage, kUiAtlasSize texels square, whose corner block of
// kUiAtlasWhite texels is full (plain rectangles draw from it). Glyphs are placed in it as the
// builder first meets them; each placement is uploaded once.
inline constexpr int kUiAtlasSize = 1024;
inline constexpr int kUiAtlasWhite = 4;
struct GlyphUpload {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height, top row first
};
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiRun> runs;
    std::vector<GlyphUpload> glyphs;  // to place in the atlas before this frame's runs
    // An opaque, upright picture or panel covers the whole surface: no 3D scene shows, nor any
    // UI drawn before it (the list holds what lies on top of it).
    bool covers_screen = false;
    // When what covers the surface is a plain colour: the surface is cleared to it instead of
    // drawing it.
    std::optional<Color> backdrop;
};

struct DrawList {
    int width = 0, height = 0;  // the surface, pixels
    SceneView scene;
    std::vector<DrawInstance> instances;
    std::vector<DrawBatch> shadow, opaque, transparent;  // each in draw order
    // Library meshes removed since the last list: their uploaded copies can go.
    std::vector<std::string> meshes_gone;
    UiDrawList ui;

    // The draw calls and triangles of drawing the list (the shadow pass's included).
    FrameStats counts() const;
};

}  // namespace engine
