// The reward panels' generated pictures (see reward_pictures.h).
#include "game/rewards/scene/reward_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/texture.h"

namespace game::reward_pictures {

using engine::Color;

namespace {

constexpr float kPi = 3.14159265f;

// Turns a distance in texels into coverage: 0 from half a texel outside, 0.5 on the edge, 1 from
// half a texel inside. This gives shapes a soft border one texel wide.
float smooth_edge(float distance_inside) {
    return std::clamp(distance_inside + 0.5f, 0.0f, 1.0f);
}

// Lays one colour over another with plain, not premultiplied, channels, which is why the mix is
// divided by the resulting alpha. White at coverage 0.5 over nothing stays pure white with alpha
// 0.5, so edges get no dark fringe.
Color over(Color below, Color above, float coverage) {
    const float a = above.a * coverage;
    const float out_a = a + below.a * (1 - a);
    // Nothing above and nothing below: returning here avoids a division by zero.
    if (out_a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float top, float bottom) {
        return (top * a + bottom * below.a * (1 - a)) / out_a;
    };
    return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), out_a};
}

// Paints a picture texel by texel: `paint` gets the texel centre and returns its colour.
std::shared_ptr<engine::TextureData> painted(int w, int h,
                                             const std::function<Color(float, float)>& paint) {
    auto t = std::make_shared<engine::TextureData>(w, h, Color{0, 0, 0, 0});
    t->repeat = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->set(x, y, paint(float(x) + 0.5f, float(y) + 0.5f));
    return t;
}

// Signed distance to a rounded rectangle centred at (cx, cy), negative inside.
float rounded_box(float x, float y, float cx, float cy, float half_w, float half_h, float radius) {
    // With half sizes of 62 and a radius of 20 around (64, 64), the point (126, 64) gives qx = 20
    // and qy = -42, so the distance is 20 + 0 - 20 = 0, on the edge. The centre gives -62. Callers
    // negate the result because smooth_edge wants positive values inside.
    const float qx = std::abs(x - cx) - half_w + radius;
    const float qy = std::abs(y - cy) - half_h + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float segment_distance(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // The clamp keeps the nearest point on the segment, which also rounds the ends of a stroke.
    // The two ends must differ, or this divides by zero.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t);
}

// Degrees clockwise from the top of a picture whose y runs down.
float clockwise_from_top(float dx, float dy) {
    // Swapping the arguments moves zero from the right to the top. A point to the right gives 90;
    // one to the left gives -90, which becomes 270.
    float a = std::atan2(dx, -dy) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{0.98f, 0.78f, 0.22f, 1};
constexpr Color kDarkGold{0.72f, 0.48f, 0.08f, 1};
constexpr Color kRed{0.86f, 0.16f, 0.14f, 1};

}  // namespace

// Paints the face from the outside in, with later layers covering earlier ones: a dark edge at
// radius 254, gold from 248, the sectors within 230, then spokes, studs and the hub. It uses the
// same angles as the sector labels. The picture depends on the sectors, so it is painted on each
// call, and the returned name serves as the sprite.
std::string add_wheel_face(engine::Engine& e, const std::vector<FaceSector>& sectors) {
    constexpr int kSize = 512;
    constexpr float kCentre = kSize / 2.0f, kRadius = kSize / 2.0f - 2;
    auto face = painted(kSize, kSize, [&](float x, float y) {
        const float dx = x - kCentre, dy = y - kCentre;
        const float r = std::hypot(dx, dy);
        Color c{0, 0, 0, 0};
        c = over(c, kDarkGold, smooth_edge(kRadius - r));
        c = over(c, kGold, smooth_edge(kRadius - 6 - r));
        const float inner = kRadius - 24;
        const float angle = clockwise_from_top(dx, dy);
        Color fill{0.35f, 0.35f, 0.4f, 1};  // an angle no sector holds
        // The first match wins. On the border of 0 to 45 and 45 to 90, the angle 45 takes the
        // colour of the first.
        for (const FaceSector& s : sectors)
            if (s.from <= angle && angle <= s.to) {
                fill = s.color;
                break;
            }
        c = over(c, fill, smooth_edge(inner - r));
        // White spokes on the sector borders.
        for (const FaceSector& s : sectors)
            for (float border : {s.from, s.to}) {
                const float b = border * kPi / 180;
                const float d =
                    segment_distance(x, y, kCentre, kCentre, kCentre + std::sin(b) * inner,
                                     kCentre - std::cos(b) * inner);
                // The second factor cuts the spoke at the sectors' rim; its rounded end would
                // otherwise reach into the gold ring.
                c = over(c, kWhite, smooth_edge(2.5f - d) * smooth_edge(inner - r));
            }
        // Studs around the rim.
        for (int k = 0; k < 24; ++k) {
            const float b = float(k) * 15 * kPi / 180;
            const float sx = kCentre + std::sin(b) * (kRadius - 12);
            const float sy = kCentre - std::cos(b) * (kRadius - 12);
            c = over(c, kWhite, smooth_edge(5 - std::hypot(x - sx, y - sy)));
        }
        c = over(c, kDarkGold, smooth_edge(44 - r));
        c = over(c, kGold, smooth_edge(38 - r));
        return c;
    });
    std::string name = "reward_wheel_face";
    e.system<engine::TextureLibrary>().add(name, face);
    return name;
}

void add_reward_pictures(engine::Engine& e) {
    auto& library = e.system<engine::TextureLibrary>();
    // One name is tested for the whole set, so a scene built again does not paint the pictures
    // again. A picture added to this function falls under the same test.
    if (library.find("reward_pointer")) return;

    // The wheel's pointer: a red arrow pointing down at the rim, outlined in white.
    library.add("reward_pointer", painted(96, 128, [](float x, float y) {
                    auto inside = [&](float inset) {
                        // Distance inside the triangle (48, 120) (8, 8) (88, 8), shrunk by `inset`.
                        const float d1 = (y - 8) - inset;
                        // Distance to the slanted right edge: the numerator is 0 at both of its
                        // corners, (88, 8) and (48, 120), and dividing by the edge's length gives
                        // texels.
                        const float d2 =
                            ((88 - x) * 112 - (y - 8) * 40) / std::hypot(112.0f, 40.0f) - inset;
                        const float d3 =
                            ((x - 8) * 112 - (y - 8) * 40) / std::hypot(112.0f, 40.0f) - inset;
                        // The smallest of the three distances is positive only within all three
                        // edges. Inset 0 gives the white shape and inset 6 the red one, which
                        // leaves a white outline 6 texels wide.
                        return std::min({d1, d2, d3});
                    };
                    Color c = over({0, 0, 0, 0}, kWhite, smooth_edge(inside(0)));
                    return over(c, kRed, smooth_edge(inside(6)));
                }));

    library.add(
        "reward_coin", painted(96, 96, [](float x, float y) {
            const float r = std::hypot(x - 48, y - 48);
            Color c = over({0, 0, 0, 0}, kDarkGold, smooth_edge(46 - r));
            c = over(c, kGold, smooth_edge(40 - r));
            // The distance to radius 28 forms a ring 4 texels wide; the small pale spot after it
            // lies off centre as a glint.
            c = over(c, kDarkGold, smooth_edge(2 - std::abs(r - 28)));
            return over(c, Color{1, 0.95f, 0.7f, 1}, smooth_edge(6 - std::hypot(x - 36, y - 34)));
        }));

    // A bus seat seen from the front, white so that its image's colour tints it.
    library.add("reward_seat", painted(96, 96, [](float x, float y) {
                    Color c = over({0, 0, 0, 0}, kWhite,
                                   smooth_edge(-rounded_box(x, y, 48, 34, 30, 28, 12)));
                    // This panel is light grey, not white, so it stays a shade darker than the
                    // rest under any tint.
                    c = over(c, Color{0.82f, 0.82f, 0.86f, 1},
                             smooth_edge(-rounded_box(x, y, 48, 36, 22, 20, 8)));
                    c = over(c, kWhite, smooth_edge(-rounded_box(x, y, 48, 74, 40, 14, 8)));
                    c = over(c, kWhite, smooth_edge(-rounded_box(x, y, 14, 64, 6, 24, 4)));
                    return over(c, kWhite, smooth_edge(-rounded_box(x, y, 82, 64, 6, 24, 4)));
                }));

    library.add(
        "reward_card", painted(128, 128, [](float x, float y) {
            // White, so the image's colour decides how the card looks: the pages use it for both
            // the dark and the claimable cards.
            return over({0, 0, 0, 0}, kWhite, smooth_edge(-rounded_box(x, y, 64, 64, 62, 62, 20)));
        }));

    library.add("reward_disc", painted(128, 128, [](float x, float y) {
                    return over({0, 0, 0, 0}, kWhite, smooth_edge(62 - std::hypot(x - 64, y - 64)));
                }));

    library.add(
        "reward_lock", painted(96, 96, [](float x, float y) {
            // A ring of radius 20 and thickness 12, negative inside. The next line keeps its part
            // above y = 50; the body starts at y = 40 and hides the cut.
            const float shackle = std::abs(std::hypot(x - 48, y - 40) - 20) - 6;
            Color c = over({0, 0, 0, 0}, kWhite, smooth_edge(-shackle) * (y < 50 ? 1.0f : 0.0f));
            c = over(c, kWhite, smooth_edge(-rounded_box(x, y, 48, 64, 30, 24, 6)));
            return over(c, Color{0.3f, 0.3f, 0.35f, 1},
                        smooth_edge(5 - std::hypot(x - 48, y - 62)));
        }));

    // A locked calendar day: the card darkened, a padlock over its middle.
    library.add("reward_locked_card", painted(144, 200, [](float x, float y) {
                    // The alpha of 0.72 lets the day's name and amount show faintly through the
                    // dark card.
                    Color c = over({0, 0, 0, 0}, Color{0.05f, 0.07f, 0.12f, 0.72f},
                                   smooth_edge(-rounded_box(x, y, 72, 100, 70, 98, 22)));
                    const float shackle = std::abs(std::hypot(x - 72, y - 78) - 18) - 5;
                    // The ring is cut at y = 88, which the lock's body, from y = 82 to 126,
                    // covers.
                    c = over(c, kWhite, smooth_edge(-shackle) * (y < 88 ? 1.0f : 0.0f));
                    c = over(c, kWhite, smooth_edge(-rounded_box(x, y, 72, 104, 28, 22, 6)));
                    return over(c, Color{0.3f, 0.3f, 0.35f, 1},
                                smooth_edge(4.5f - std::hypot(x - 72, y - 102)));
                }));

    library.add("reward_tick", painted(96, 96, [](float x, float y) {
                    // The nearer of two strokes that share the point (40, 74), so they join
                    // without a gap. A distance of 9 makes the strokes 18 texels wide.
                    const float d = std::min(segment_distance(x, y, 18, 50, 40, 74),
                                             segment_distance(x, y, 40, 74, 80, 24));
                    return over({0, 0, 0, 0}, kWhite, smooth_edge(9 - d));
                }));
}

}  // namespace game::reward_pictures
