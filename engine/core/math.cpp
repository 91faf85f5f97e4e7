/*
 * Builds, combines, compares and blends rotations held as quaternions. Angles come in and go out
 * in degrees, while the trigonometry runs in radians. Since q and -q are the same rotation,
 * comparing and blending must not depend on the overall sign.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

Quat Quat::axis_angle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about Y gives (0, 0.707, 0, 0.707).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
    return axis_angle({0, 1, 0}, y_deg) * axis_angle({1, 0, 0}, x_deg) *
           axis_angle({0, 0, 1}, z_deg);
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // A normalised vector has length 1 or 0, so 0.5 separates them; a zero forward yields the
    // identity.
    if (f.length() < 0.5f) return {};
    Vec3 r = cross(up, f).normalized();
    // Forward runs along up and leaves no sideways axis: for (0, 1, 0) with the default up, +Z
    // stands in and r becomes (-1, 0, 0).
    if (r.length() < 0.5f) r = cross(Vec3{0, 0, 1}, f).normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f turned into a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is well above zero. A half turn about Y
    // has trace -1 and m11 = 1, so s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// The product applies o first, then this rotation, so the order of the factors matters.
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

Vec3 Quat::euler_degrees() const {
    // Inverse of euler(): Y (yaw), then X (pitch), then Z (roll).
    float sinx = 2 * (w * x - y * z);
    // Rounding can push sinx just past 1, where asin would give NaN.
    float pitch = std::abs(sinx) >= 1 ? std::copysign(90.0f, sinx) : std::asin(sinx) * kRadToDeg;
    float yaw = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * kRadToDeg;
    float roll = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * kRadToDeg;
    return {pitch, yaw, roll};
}

float angle_between(Quat a, Quat b) {
    // Rounding can also lift the dot product above 1, outside the domain of acos.
    float d = std::min(1.0f, std::abs(dot(a.normalized(), b.normalized())));
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For rotations less than about 3.6 degrees apart sin(theta) is a tiny divisor, so blend
    // linearly and normalise.
    if (d > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

}  // namespace engine
