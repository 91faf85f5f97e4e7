/*
 * Builds the matrices that take a point from object to world to eye to clip space, and the frustum
 * test made from them. Vectors are columns, so a product applies its right factor first:
 * projection * view * model. at(row, col) hides the column-major storage, but the lists assigned
 * to m are written column by column.
 */
#include "engine/render/mat4.h"

#include <cmath>
#include <numbers>

namespace engine {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 x = rotation * Vec3{scale.x, 0, 0};
    Vec3 y = rotation * Vec3{0, scale.y, 0};
    Vec3 z = rotation * Vec3{0, 0, scale.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
           z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

// The conjugate is the inverse only for a unit rotation. An unturned viewer at (0, 0, -10) gets
// the world origin at eye z = -10, ten units ahead.
Mat4 view_matrix(Vec3 position, Quat rotation) {
    Quat inv = rotation.conjugate();
    // Rows of the inverse rotation are the eye's axes; the eye's forward becomes GL's -z.
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Vec3 t = inv * (-position);
    Mat4 r;
    r.m = {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, t.x, t.y, -t.z, 1};
    return r;
}

Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane) {
    float f = 1.0f / std::tan(fov_y_degrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 r;
    // Clears the identity a new Mat4 starts as, since w must be -z alone, without the 1 at (3, 3).
    r.m = {};
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Near maps to -1 and far to 1: with planes 1 and 3 these two entries are -2 and -3, so z = -1
    // gives (2 - 3) / 1 and z = -3 gives (6 - 3) / 3.
    r.at(2, 2) = (far_plane + near_plane) / (near_plane - far_plane);
    r.at(2, 3) = 2 * far_plane * near_plane / (near_plane - far_plane);
    r.at(3, 2) = -1;
    return r;
}

Mat4 orthographic(float half_width, float half_height, float near_plane, float far_plane) {
    Mat4 r;
    r.at(0, 0) = 1 / half_width;
    r.at(1, 1) = 1 / half_height;
    r.at(2, 2) = -2 / (far_plane - near_plane);
    r.at(2, 3) = -(far_plane + near_plane) / (far_plane - near_plane);
    return r;
}

Vec3 transform_point(const Mat4& m, Vec3 p) {
    float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

Mat4 inverse(const Mat4& in) {
    // Gauss-Jordan elimination with partial pivoting on a row-major copy.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = in.at(r, c);
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
        if (std::abs(a[pivot][c]) < 1e-12) return {};
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        // Clearing the column above the pivot as well as below leaves the identity on the left, so
        // the right half is the inverse without back substitution.
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                double f = a[r][c];
                for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
            }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = float(a[r][c + 4]);
    return out;
}

Frustum Frustum::of(const Mat4& vp) {
    Frustum f;
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            auto& p = f.planes[std::size_t(i * 2 + s)];
            // Inside clip space -w <= x <= w, so w + x >= 0 and w - x >= 0 are the planes for i =
            // 0; y and z follow alike.
            for (int c = 0; c < 4; ++c) p[std::size_t(c)] = vp.at(3, c) + sign * vp.at(i, c);
            // Unit normals make the plane value a distance, which sphere_visible compares with the
            // radius.
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (float& v : p) v /= len;
        }
    return f;
}

bool Frustum::sphere_visible(Vec3 c, float radius) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

}  // namespace engine
