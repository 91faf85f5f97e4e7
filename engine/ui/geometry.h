// The UI's value types: 2D points and sizes, and axis-aligned rectangles. UI space is
// flat, in pixels on the screen or in canvas units below a canvas, with the origin at the
// bottom-left corner and y pointing up (the window backend flips its pointer coordinates).
// Each type declares its fields to the registry, so "RectTransform.pivot.x" reads and writes.
#pragma once

#include "engine/core/registry.h"

namespace engine::ui {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;

    static void describe(RecordBuilder<Vec2>& r) { r.field("x", &Vec2::x).field("y", &Vec2::y); }
};

// Component-wise product and quotient (a zero divisor leaves the component as it is).
constexpr Vec2 scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec2 unscale(Vec2 a, Vec2 b) {
    return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y};
}
constexpr Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// min is the bottom-left corner, max the top-right one; min <= max once normalised.
struct Rect {
    Vec2 min, max;

    constexpr Vec2 size() const { return max - min; }
    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so two touching rectangles both contain their shared edge.
    constexpr bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool empty() const { return width() <= 0 || height() <= 0; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
