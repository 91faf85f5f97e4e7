// Generated geometry for the MeshLibrary: flat-shaded primitives (every face has its own vertices
// and normal, the bright low-poly look) and a builder that merges shapes, moved, turned and
// coloured, into one mesh so a static prop group is one draw.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine::shapes {

// A box of that size centred on the origin.
MeshData box(Vec3 size, Color color = {});
// A plane on y = 0, facing +y, centred on the origin, `size_x` by `size_z`.
MeshData plane(float size_x, float size_z, Color color = {});
// A quad in the xy plane facing -z, centred on the origin.
MeshData quad(float width, float height, Color color = {});
// An upright cylinder centred on the origin (from -height/2 to +height/2) with `sides` faces.
MeshData cylinder(float radius, float height, int sides, Color color = {});
MeshData sphere(float radius, int rings, int sides, Color color = {});
// An upright capsule centred on the origin; `height` includes the two caps.
MeshData capsule(float radius, float height, int sides, Color color = {});
// A flat strip of `width` along a polyline in the xz plane at height `y`; u runs across (0..1),
// v along the strip in metres, so a tiled texture (lane markings) repeats at its own length.
MeshData ribbon(const std::vector<Vec3>& points, float width, float y, Color color = {});

// The shape without its faces turned toward any of `facing` (within a few degrees): the faces a
// prop never shows - a box's underside on the ground, a post's caps inside what it carries - cost
// the vertex work of a software rasteriser like any seen face. Vertices only those faces used
// go too.
MeshData without_faces(const MeshData& shape, const std::vector<Vec3>& facing);

// Merges shapes into one mesh. Each append moves, turns and scales the shape's vertices (normals
// turned with it) and can tint them.
class MeshBuilder {
public:
    void append(const MeshData& shape, Vec3 at = {}, Quat rotation = {}, Vec3 scale = {1, 1, 1},
                int submesh = 0);
    // One flat triangle, its normal from the winding (counter-clockwise seen from the front).
    void triangle(Vec3 a, Vec3 b, Vec3 c, Color color, int submesh = 0);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, int submesh = 0);
    // The same with texture coordinates of its own per corner (a tiled facade, a livery).
    struct Uv {
        float u = 0, v = 0;
    };
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, int submesh, Uv ua, Uv ub, Uv uc, Uv ud);
    bool empty() const { return mesh_.vertices.empty(); }
    MeshData take();

private:
    std::vector<std::uint32_t>& indices(int submesh);
    MeshData mesh_;
};

}  // namespace engine::shapes
