// Column-major 4×4 matrices of the renderer (the layout GL takes): model, view and projection
// matrices from the engine's transforms and cameras, and the frustum planes a view-projection
// bounds.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[std::size_t(col * 4 + row)]; }
    float at(int row, int col) const { return m[std::size_t(col * 4 + row)]; }
    const float* data() const { return m.data(); }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
// Position, rotation and scale; the engine's +z forward, +y up and +x right.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
// World to eye space of a viewer at `position` turned by `rotation`, looking along its +z, in
// GL's convention (the eye looks down -z).
Mat4 view_matrix(Vec3 position, Quat rotation);
Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
Mat4 orthographic(float half_width, float half_height, float near_plane, float far_plane);
Vec3 transform_point(const Mat4& m, Vec3 p);
// The inverse of a matrix that maps a point to clip space (sky rays); identity when singular.
Mat4 inverse(const Mat4& m);

// The six planes (a, b, c, d with a·x + b·y + c·z + d >= 0 inside) of a view-projection.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    static Frustum of(const Mat4& view_projection);
    bool sphere_visible(Vec3 center, float radius) const;
};

}  // namespace engine
