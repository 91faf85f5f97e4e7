#include "kit/vehicle/control_sprites.h"

#include <cmath>
#include <functional>
#include <memory>

namespace kit {

namespace {

using engine::Color;
using engine::TextureData;

constexpr int kSize = 128;

// A picture of kSize × (kSize * aspect) whose texels `paint` colours from coordinates in -1..1
// (x right, y up); transparent where it returns nothing opaque.
std::shared_ptr<TextureData> painted(float aspect,
                                     const std::function<Color(float, float)>& paint) {
    int h = int(float(kSize) * aspect);
    auto t = std::make_shared<TextureData>(kSize, h, Color{0, 0, 0, 0});
    t->repeat = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < kSize; ++x) {
            float u = (float(x) + 0.5f) / float(kSize) * 2 - 1;
            float v = 1 - (float(y) + 0.5f) / float(h) * 2;
            t->set(x, y, paint(u, v));
        }
    return t;
}

bool rounded_box(float u, float v, float half_w, float half_h, float radius) {
    float dx = std::max(std::abs(u) - (half_w - radius), 0.0f);
    float dy = std::max(std::abs(v) - (half_h - radius), 0.0f);
    return dx * dx + dy * dy <= radius * radius;
}

// A pedal: a rounded plate with ribs across it, darker while pressed.
std::shared_ptr<TextureData> pedal(float aspect, Color plate, bool pressed) {
    float k = pressed ? 0.7f : 1.0f;
    return painted(aspect, [=](float u, float v) {
        if (!rounded_box(u, v, 0.92f, 0.95f, 0.25f)) return Color{0, 0, 0, 0};
        if (!rounded_box(u, v, 0.8f, 0.85f, 0.18f)) return Color{0.1f, 0.1f, 0.12f, 0.95f};
        bool rib = std::fmod(v + 2, 0.3f) < 0.1f && std::abs(u) < 0.6f;
        float s = rib ? 0.75f : 1.0f;
        return Color{plate.r * s * k, plate.g * s * k, plate.b * s * k, 0.95f};
    });
}

// An arrow in a disc, pointing left (-1) or right (1).
std::shared_ptr<TextureData> arrow(float direction) {
    return painted(1, [=](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        if (r > 0.95f) return Color{0, 0, 0, 0};
        float x = u * direction;  // the arrow points to +x here
        bool head = x > 0 && x < 0.55f && std::abs(v) < 0.55f - x;
        bool shaft = x > -0.55f && x <= 0.05f && std::abs(v) < 0.16f;
        if (head || shaft) return Color{1, 1, 1, 1};
        return r > 0.85f ? Color{0.9f, 0.9f, 0.95f, 0.9f} : Color{0.12f, 0.14f, 0.2f, 0.8f};
    });
}

// A wheel: rim, three spokes and a hub, with a mark at the top so its turn shows.
std::shared_ptr<TextureData> wheel() {
    return painted(1, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        if (r > 0.97f) return Color{0, 0, 0, 0};
        if (r > 0.78f) {
            bool mark = v > 0 && std::abs(u) < 0.08f;
            return mark ? Color{0.95f, 0.3f, 0.1f, 1} : Color{0.15f, 0.15f, 0.17f, 1};
        }
        if (r < 0.22f) return Color{0.3f, 0.3f, 0.34f, 1};
        bool spoke = (std::abs(v) < 0.09f) || (v < 0 && std::abs(u) < 0.09f);
        return spoke ? Color{0.22f, 0.22f, 0.25f, 1} : Color{0, 0, 0, 0};
    });
}

}  // namespace

void add_control_sprites(engine::TextureLibrary& library) {
    auto add = [&](const char* name, const std::function<std::shared_ptr<TextureData>()>& make) {
        if (!library.find(name)) library.add(name, make());
    };
    const Color brake{0.85f, 0.2f, 0.15f, 1}, race{0.3f, 0.75f, 0.3f, 1};
    add("brake_released", [&] { return pedal(1, brake, false); });
    add("brake_pressed", [&] { return pedal(1, brake, true); });
    add("race_released", [&] { return pedal(1.5f, race, false); });
    add("race_pressed", [&] { return pedal(1.5f, race, true); });
    add("Steer_Left", [] { return arrow(-1); });
    add("Steer_Right", [] { return arrow(1); });
    add(kSteeringWheelSprite, wheel);
}

}  // namespace kit
