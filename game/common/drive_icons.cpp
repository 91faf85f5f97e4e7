// The driving screens' icons (see drive_icons.h): each one a few shapes given as signed distances
// (negative inside) in coordinates from -1 to 1, x right and y up, made into an antialiased
// coverage picture.
#include "game/common/drive_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <utility>

namespace game::icons {

namespace {

using engine::Color;
using engine::TextureData;

struct P {
    float x, y;
};

P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
float dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
float length(P a) {
    return std::sqrt(dot(a, a));
}

using Shape = std::function<float(P)>;

// Like the other makers here, it captures its arguments by value, so the returned function stays
// valid after the call that made it.
Shape disc(P c, float r) {
    return [=](P p) { return length(p - c) - r; };
}

// Outside, the distance is the length of the overshoot past the half sizes; inside, it is the less
// negative of the two. With half sizes of 0.2 round the origin, the point (0.5, 0.6) overshoots by
// 0.3 and 0.4 and so lies 0.5 away.
Shape box(P c, P half) {
    return [=](P p) {
        float dx = std::abs(p.x - c.x) - half.x, dy = std::abs(p.y - c.y) - half.y;
        float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f);
    };
}

// A stroke of width w from a to b with round ends.
Shape stroke(P a, P b, float w) {
    return [=](P p) {
        P ab = b - a, ap = p - a;
        // The nearest point's place along the segment; the clamp keeps it between the ends, which
        // is what rounds them. a and b must differ, since this divides by their squared distance.
        float t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
        return length(ap - P{ab.x * t, ab.y * t}) - w / 2;
    };
}

// A convex polygon, its corners counter-clockwise (outside its corners the distance is short,
// which antialiasing does not mind).
Shape polygon(std::initializer_list<P> corners) {
    std::vector<P> c(corners);
    return [c](P p) {
        // The point's distance from the edge line it is furthest beyond, so it is negative only
        // when the point is behind all the edges. The low start lets the first edge replace it.
        float d = -1e9f;
        for (std::size_t i = 0; i < c.size(); ++i) {
            P a = c[i], b = c[(i + 1) % c.size()];
            P edge = b - a;
            P normal{edge.y, -edge.x};  // outward for counter-clockwise corners
            d = std::max(d, dot(p - a, normal) / length(normal));
        }
        return d;
    };
}

// A ring of radius r and width w round c, from angle `from` to `to` (degrees, counter-clockwise
// from +x), with round ends.
Shape arc(P c, float r, float w, float from, float to) {
    auto at = [=](float degrees) {
        float a = degrees * std::numbers::pi_v<float> / 180;
        return P{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    P start = at(from), end = at(to);
    return [=](P p) {
        P q = p - c;
        // atan2 gives -180 to 180 and the loop only raises the angle, so `from` must not be below
        // -180, while `to` may pass 360. For the engine's ring, 125 to 415, a point at 0 degrees
        // becomes 360 and is on the ring; one at 90 becomes 450 and falls in the gap.
        float angle = std::atan2(q.y, q.x) * 180 / std::numbers::pi_v<float>;
        while (angle < from) angle += 360;
        if (angle <= to) return std::abs(length(q) - r) - w / 2;
        // In the gap the nearer end point counts, which gives the round ends.
        return std::min(length(p - start), length(p - end)) - w / 2;
    };
}

// The union: the smallest distance wins. An empty list gives 1e9, which is far outside everywhere.
Shape both(std::initializer_list<Shape> shapes) {
    std::vector<Shape> all(shapes);
    return [all](P p) {
        float d = 1e9f;
        for (const Shape& s : all) d = std::min(d, s(p));
        return d;
    };
}

// Negating the hole's distance turns it inside out, and the larger value keeps only what is in the
// shape and out of the hole.
Shape without(Shape shape, Shape hole) {
    return [=](P p) { return std::max(shape(p), -hole(p)); };
}

// A band centred on the shape's edge, so it reaches w / 2 beyond the shape. The wheel's rim, a
// disc of 0.74 with a width of 0.18, covers radii 0.65 to 0.83.
Shape outline(Shape shape, float w) {
    return [=](P p) { return std::abs(shape(p)) - w / 2; };
}

// Flips the sampled point rather than the shape, so a polygon's corner order is not disturbed.
Shape mirrored(Shape shape) {
    return [=](P p) { return shape({-p.x, p.y}); };
}

std::shared_ptr<TextureData> picture(const Shape& shape) {
    auto t = std::make_shared<TextureData>(kIconSize, kIconSize, Color{1, 1, 1, 0});
    t->repeat = false;
    t->coverage = true;
    // One texel in shape units: 2 / 64 = 0.03125.
    const float texel = 2.0f / float(kIconSize);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // Samples the texel's centre. Row 0 is the top of the picture, so y is turned over: it
            // starts near +1 and falls.
            P p{(float(x) + 0.5f) * texel - 1, 1 - (float(y) + 0.5f) * texel};
            // The distance in texels becomes a ramp one texel wide: a centre right on the edge
            // gets 0.5, one half a texel inside gets 1 and one half a texel outside gets 0.
            float cover = std::clamp(0.5f - shape(p) / texel, 0.0f, 1.0f);
            t->set(x, y, {1, 1, 1, cover});
        }
    return t;
}

constexpr float kLine = 0.15f;  // the width of an icon's strokes

Shape horn() {
    return both({box({-0.6f, 0}, {0.18f, 0.2f}),
                 polygon({{-0.45f, -0.2f}, {0.3f, -0.6f}, {0.3f, 0.6f}, {-0.45f, 0.2f}}),
                 arc({0.25f, 0}, 0.42f, kLine * 0.8f, -45, 45),
                 arc({0.25f, 0}, 0.68f, kLine * 0.8f, -45, 45)});
}

Shape engine_key() {
    // The power sign: a ring open at the top and a bar through the gap.
    return both({arc({0, -0.08f}, 0.62f, kLine * 1.2f, 125, 415),
                 stroke({0, 0.05f}, {0, 0.8f}, kLine * 1.2f)});
}

Shape camera() {
    Shape body = both({box({0, -0.12f}, {0.82f, 0.5f}), box({-0.3f, 0.45f}, {0.25f, 0.14f})});
    // The lens is joined on after the cut, or the cut would remove it too. That leaves a clear
    // ring from radius 0.2 to 0.36.
    return both({without(body, disc({0.05f, -0.12f}, 0.36f)), disc({0.05f, -0.12f}, 0.2f)});
}

Shape lights() {
    // A half disc: the second term is negative only right of x = -0.45, so the flat side faces
    // left and the bulge faces the beams.
    Shape lamp = [](P p) { return std::max(length(p - P{-0.45f, 0}) - 0.5f, -0.45f - p.x); };
    return both({lamp, stroke({0.3f, 0.38f}, {0.85f, 0.38f}, kLine),
                 stroke({0.3f, 0}, {0.85f, 0}, kLine),
                 stroke({0.3f, -0.38f}, {0.85f, -0.38f}, kLine)});
}

Shape hazards() {
    Shape outer = polygon({{-0.88f, -0.72f}, {0.88f, -0.72f}, {0, 0.82f}});
    Shape inner = polygon({{-0.34f, -0.38f}, {0.34f, -0.38f}, {0, 0.22f}});
    return both({outline(outer, kLine), inner});
}

// The shaft runs from x = -0.15 to 0.85, overlapping the head's base at -0.1 so that no seam shows
// between them.
Shape signal_left() {
    return both(
        {polygon({{-0.88f, 0}, {-0.1f, -0.62f}, {-0.1f, 0.62f}}), box({0.35f, 0}, {0.5f, 0.2f})});
}

// The arc is centred on the blade's pivot, so it traces the sweep of the blade's tip.
Shape wipers() {
    return both({arc({0, -0.72f}, 1.3f, kLine * 0.8f, 48, 132),
                 stroke({0, -0.72f}, {0.42f, 0.38f}, kLine), disc({0, -0.72f}, 0.14f)});
}

Shape fan() {
    std::vector<Shape> parts;
    for (float degrees : {90.0f, 210.0f, 330.0f}) {
        float a = degrees * std::numbers::pi_v<float> / 180;
        // Blades 120 degrees apart, each reaching from 0.2 to 0.8 from the centre. The cut of 0.26
        // below trims their inner ends and leaves a gap round the hub of 0.14.
        parts.push_back(disc({0.5f * std::cos(a), 0.5f * std::sin(a)}, 0.3f));
    }
    Shape blades = both({parts[0], parts[1], parts[2]});
    return both({without(blades, disc({0, 0}, 0.26f)), disc({0, 0}, 0.14f)});
}

Shape fast() {
    return both({polygon({{-0.85f, -0.6f}, {0, 0}, {-0.85f, 0.6f}}),
                 polygon({{0, -0.6f}, {0.85f, 0}, {0, 0.6f}})});
}

// The stems end inside the slanted beam, which hides their round tops.
Shape music() {
    return both({disc({-0.45f, -0.52f}, 0.22f), disc({0.45f, -0.38f}, 0.22f),
                 stroke({-0.27f, -0.5f}, {-0.27f, 0.55f}, kLine * 0.8f),
                 stroke({0.63f, -0.36f}, {0.63f, 0.7f}, kLine * 0.8f),
                 polygon({{-0.34f, 0.45f}, {0.7f, 0.6f}, {0.7f, 0.84f}, {-0.34f, 0.69f}})});
}

Shape sound() {
    return both({box({-0.62f, 0}, {0.18f, 0.24f}),
                 polygon({{-0.5f, -0.24f}, {0, -0.62f}, {0, 0.62f}, {-0.5f, 0.24f}}),
                 arc({0, 0}, 0.4f, kLine * 0.8f, -45, 45),
                 arc({0, 0}, 0.7f, kLine * 0.8f, -45, 45)});
}

Shape wheel() {
    return both({outline(disc({0, 0}, 0.74f), kLine * 1.2f), disc({0, 0}, 0.2f),
                 stroke({-0.74f, 0.05f}, {0.74f, 0.05f}, kLine),
                 stroke({0, 0}, {0, -0.74f}, kLine)});
}

Shape arrows() {
    Shape left = polygon({{-0.9f, 0}, {-0.15f, -0.6f}, {-0.15f, 0.6f}});
    return both({left, mirrored(left)});
}

Shape previous() {
    return both({box({-0.72f, 0}, {0.09f, 0.55f}),
                 polygon({{-0.62f, 0}, {0.05f, -0.55f}, {0.05f, 0.55f}}),
                 polygon({{0.05f, 0}, {0.72f, -0.55f}, {0.72f, 0.55f}})});
}

Shape play() {
    return polygon({{-0.45f, -0.68f}, {0.72f, 0}, {-0.45f, 0.68f}});
}

Shape stop() {
    return box({0, 0}, {0.55f, 0.55f});
}

Shape seat_belt() {
    Shape figure = both({disc({0, 0.58f}, 0.24f), box({0, -0.38f}, {0.5f, 0.5f})});
    P a{-0.62f, 0.22f}, b{0.62f, -0.95f};
    // The figure is cut with a stroke of 0.33 and the belt drawn in it is 0.15 wide, leaving 0.09
    // clear on each side so that the belt stands out in a single colour.
    return both({without(figure, stroke(a, b, kLine * 2.2f)), stroke(a, b, kLine)});
}

// The drawer's handle: a grid of four keys and an arrow the way the drawer will move.
Shape drawer(bool opens) {
    std::vector<Shape> keys;
    for (float x : {-0.78f, -0.38f})
        for (float y : {-0.2f, 0.2f}) keys.push_back(box({x, y}, {0.14f, 0.14f}));
    // The point is at x = 0.62 when opening, facing right, and at 0.12 when closing, facing left.
    Shape chevron = opens ? both({stroke({0.12f, 0.55f}, {0.62f, 0}, kLine * 1.3f),
                                  stroke({0.62f, 0}, {0.12f, -0.55f}, kLine * 1.3f)})
                          : both({stroke({0.62f, 0.55f}, {0.12f, 0}, kLine * 1.3f),
                                  stroke({0.12f, 0}, {0.62f, -0.55f}, kLine * 1.3f)});
    return both({keys[0], keys[1], keys[2], keys[3], chevron});
}

}  // namespace

void add_drive_icons(engine::TextureLibrary& library) {
    // The table holds makers, not finished shapes, so a shape is built and sampled only for a name
    // the library lacks.
    const std::pair<const char*, std::function<Shape()>> kIcons[] = {
        {kHorn, horn},
        {kEngine, engine_key},
        {kCamera, camera},
        {kLights, lights},
        {kHazards, hazards},
        {kSignalLeft, signal_left},
        {kSignalRight, [] { return mirrored(signal_left()); }},
        {kWipers, wipers},
        {kFan, fan},
        {kFast, fast},
        {kMusic, music},
        {kSound, sound},
        {kWheel, wheel},
        {kArrows, arrows},
        {kPrevious, previous},
        {kPlay, play},
        {kStop, stop},
        {kNext, [] { return mirrored(previous()); }},
        {kSeatBelt, seat_belt},
        {kDrawerOpen, [] { return drawer(true); }},
        {kDrawerClose, [] { return drawer(false); }},
    };
    for (const auto& [name, shape] : kIcons)
        if (!library.find(name)) library.add(name, picture(shape()));
}

}  // namespace game::icons
