/*
 * Generates triangle meshes for basic shapes and merges or trims them. Box, plane and quad go
 * through a MeshBuilder; cylinder, sphere and capsule only describe a profile that lathe() spins
 * around y; ribbon fills its MeshData directly. The builder takes normals from the cross product
 * of the corners, so corner order decides which way a face points. Generated faces do not share
 * vertices, which keeps each one flat.
 */
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::shapes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A zero-length vector becomes up instead of dividing by zero, so degenerate triangles still get a
// valid normal.
Vec3 normalized(Vec3 v) {
    float l = v.length();
    return l > 0 ? v / l : Vec3{0, 1, 0};
}

// A surface of revolution around y: `profile` holds (radius, y) pairs from bottom to top.
MeshData lathe(const std::vector<std::pair<float, float>>& profile, int sides, Color color) {
    MeshBuilder b;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        auto [r0, y0] = profile[i];
        auto [r1, y1] = profile[i + 1];
        for (int s = 0; s < sides; ++s) {
            float a0 = 2 * kPi * s / sides, a1 = 2 * kPi * (s + 1) / sides;
            Vec3 p00{r0 * std::cos(a0), y0, r0 * std::sin(a0)};
            Vec3 p01{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
            Vec3 p10{r1 * std::cos(a0), y1, r1 * std::sin(a0)};
            Vec3 p11{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
            // At radius 0 two corners of the step fall together, so the triangle that would use
            // both is left out and the band closes as a fan.
            if (r0 > 0) b.triangle(p00, p10, p01, color);
            if (r1 > 0) b.triangle(p01, p10, p11, color);
        }
    }
    return b.take();
}

}  // namespace

// Copies the shape in with scale, turn and position applied, and merges all its sub-meshes into
// the single one given. No component of scale may be 0, because the normals are divided by it.
void MeshBuilder::append(const MeshData& shape, Vec3 at, Quat rotation, Vec3 scale, int submesh) {
    auto base = std::uint32_t(mesh_.vertices.size());
    for (const MeshVertex& v : shape.vertices) {
        MeshVertex w = v;
        w.position = at + rotation * Vec3{v.position.x * scale.x, v.position.y * scale.y,
                                          v.position.z * scale.z};
        // Normals go through the inverse transpose: divide by the scale, then turn.
        w.normal = normalized(
            rotation * Vec3{v.normal.x / scale.x, v.normal.y / scale.y, v.normal.z / scale.z});
        mesh_.vertices.push_back(w);
    }
    auto& out = indices(submesh);
    // The shape's indices count from its own first vertex, so each is shifted by the vertices
    // already here: with 24 present, index 5 becomes 29.
    for (const auto& list : shape.submeshes)
        for (std::uint32_t i : list) out.push_back(base + i);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color, int submesh) {
    Vec3 n = normalized(cross(b - a, c - a));
    auto base = std::uint32_t(mesh_.vertices.size());
    mesh_.vertices.push_back({a, n, color, 0, 0});
    mesh_.vertices.push_back({b, n, color, 1, 0});
    mesh_.vertices.push_back({c, n, color, 1, 1});
    auto& out = indices(submesh);
    out.insert(out.end(), {base, base + 1, base + 2});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, int submesh) {
    quad(a, b, c, d, color, submesh, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

// The normal comes from a, b and c alone, so d should lie in their plane. The diagonal a-c splits
// the quad into a, b, c and a, c, d.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, int submesh, Uv ua, Uv ub,
                       Uv uc, Uv ud) {
    Vec3 n = normalized(cross(b - a, c - a));
    auto base = std::uint32_t(mesh_.vertices.size());
    mesh_.vertices.push_back({a, n, color, ua.u, ua.v});
    mesh_.vertices.push_back({b, n, color, ub.u, ub.v});
    mesh_.vertices.push_back({c, n, color, uc.u, uc.v});
    mesh_.vertices.push_back({d, n, color, ud.u, ud.v});
    auto& out = indices(submesh);
    out.insert(out.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Grows the list on demand: asking for 2 on a fresh mesh also creates empty 0 and 1. submesh must
// not be negative, and a later growth can invalidate the returned reference.
std::vector<std::uint32_t>& MeshBuilder::indices(int submesh) {
    if (mesh_.submeshes.size() <= std::size_t(submesh)) mesh_.submeshes.resize(submesh + 1);
    return mesh_.submeshes[submesh];
}

MeshData MeshBuilder::take() {
    MeshData out = std::move(mesh_);
    // Restores the single empty sub-mesh, so the builder can start another mesh.
    mesh_ = {};
    return out;
}

// Copies the shape without the triangles that face one of the given directions, judged by their
// corners rather than the stored normals. The number of sub-meshes stays the same even if one ends
// up empty, so each still meets its own material.
MeshData without_faces(const MeshData& shape, const std::vector<Vec3>& facing) {
    constexpr float kSameWay = 0.996f;  // cosine of about 5 degrees
    constexpr std::uint32_t kUnused = ~0u;
    MeshData out;
    out.submeshes.assign(shape.submeshes.size(), {});
    std::vector<std::uint32_t> remap(shape.vertices.size(), kUnused);
    for (std::size_t s = 0; s < shape.submeshes.size(); ++s) {
        const auto& list = shape.submeshes[s];
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vec3 &a = shape.vertices[list[i]].position,
                       &b = shape.vertices[list[i + 1]].position,
                       &c = shape.vertices[list[i + 2]].position;
            const Vec3 n = normalized(cross(b - a, c - a));
            if (std::any_of(facing.begin(), facing.end(),
                            [&](Vec3 f) { return dot(n, normalized(f)) > kSameWay; }))
                continue;
            for (std::size_t k = 0; k < 3; ++k) {
                std::uint32_t& to = remap[list[i + k]];
                // A vertex is copied when a kept triangle first uses it and found through remap
                // after that, so sharing survives and unused vertices drop out.
                if (to == kUnused) {
                    to = std::uint32_t(out.vertices.size());
                    out.vertices.push_back(shape.vertices[list[i + k]]);
                }
                out.submeshes[s].push_back(to);
            }
        }
    }
    return out;
}

MeshData box(Vec3 size, Color color) {
    Vec3 h = size / 2;
    MeshBuilder b;
    Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    b.quad(c[1], c[0], c[3], c[2], color);  // -z
    b.quad(c[4], c[5], c[6], c[7], color);  // +z
    b.quad(c[0], c[4], c[7], c[3], color);  // -x
    b.quad(c[5], c[1], c[2], c[6], color);  // +x
    b.quad(c[3], c[7], c[6], c[2], color);  // +y
    b.quad(c[0], c[1], c[5], c[4], color);  // -y
    return b.take();
}

MeshData plane(float size_x, float size_z, Color color) {
    float x = size_x / 2, z = size_z / 2;
    MeshBuilder b;
    b.quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, color);
    MeshData m = b.take();
    // Texture coordinates span the plane once.
    for (MeshVertex& v : m.vertices) {
        v.u = v.position.x / size_x + 0.5f;
        v.v = v.position.z / size_z + 0.5f;
    }
    return m;
}

MeshData quad(float width, float height, Color color) {
    float x = width / 2, y = height / 2;
    MeshBuilder b;
    // This order faces -z, toward a viewer looking along +z.
    b.quad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, color);
    return b.take();
}

MeshData cylinder(float radius, float height, int sides, Color color) {
    float y = height / 2;
    return lathe({{0, -y}, {radius, -y}, {radius, y}, {0, y}}, sides, color);
}

MeshData sphere(float radius, int rings, int sides, Color color) {
    std::vector<std::pair<float, float>> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi / 2 + kPi * i / rings;
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The float cosine of a quarter turn is not exactly 0, and lathe() needs true zeros to close
    // the poles.
    profile.front().first = profile.back().first = 0;
    return lathe(profile, sides, color);
}

MeshData capsule(float radius, float height, int sides, Color color) {
    // height includes both caps: radius 0.5 and height 2 leave a straight half of 0.5. Below twice
    // the radius this stays 0 and the result is a sphere, taller than asked.
    float straight = std::max(0.0f, height / 2 - radius);
    std::vector<std::pair<float, float>> profile;
    int cap = std::max(2, sides / 4);
    for (int i = 0; i <= cap; ++i) {
        float a = -kPi / 2 + (kPi / 2) * i / cap;
        profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
    }
    for (int i = 0; i <= cap; ++i) {
        float a = (kPi / 2) * i / cap;
        profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
    }
    profile.front().first = profile.back().first = 0;
    return lathe(profile, sides, color);
}

MeshData ribbon(const std::vector<Vec3>& points, float width, float y, Color color) {
    MeshData m;
    auto& out = m.submeshes[0];
    const Vec3 up{0, 1, 0};
    float along = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a{points[i].x, y, points[i].z}, c{points[i + 1].x, y, points[i + 1].z};
        float length = (c - a).length();
        // Repeated points have no direction and would divide by zero.
        if (length <= 0) continue;
        Vec3 dir = (c - a) / length;
        // Left of the direction of travel, so the strip winds counter-clockwise seen from above.
        Vec3 left = Vec3{-dir.z, 0, dir.x} * (width / 2);
        auto base = std::uint32_t(m.vertices.size());
        m.vertices.push_back({a + left, up, color, 0, along});
        m.vertices.push_back({a - left, up, color, 1, along});
        m.vertices.push_back({c - left, up, color, 1, along + length});
        m.vertices.push_back({c + left, up, color, 0, along + length});
        out.insert(out.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // v counts distance, not segments: stretches of 3 and 4 units run 0 to 3, then 3 to 7, so
        // the texture keeps its scale whatever the segment length.
        along += length;
    }
    return m;
}

}  // namespace engine::shapes
