// Drawing the front end's pictures texel by texel: flags from stripes, discs and stars, avatars
// as round faces with their own hair and shirt colours, the logos and the icons.
#include "game/frontend/scene/frontend_sprites.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/texture.h"
#include "game/frontend/profile_tables.h"

namespace game::menu_ui {

namespace {

using engine::Color;
using engine::TextureData;

constexpr int kFlagW = 96, kFlagH = 64;
constexpr int kIcon = 64;

// A picture drawn by a function of the texel's place, both 0..1 (u right, v down).
std::shared_ptr<TextureData> drawn(int w, int h, const std::function<Color(float, float)>& paint) {
    auto t = std::make_shared<TextureData>(w, h);
    t->repeat = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->set(x, y, paint((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)));
    return t;
}

bool disc(float u, float v, float cu, float cv, float r, float aspect = 1.5f) {
    float du = (u - cu) * aspect, dv = v - cv;
    return du * du + dv * dv < r * r;
}

// A five-pointed star of outer radius r around (cu, cv), one point up: the edge runs from the
// outer radius at a point to 0.4 of it half-way between two points.
bool star(float u, float v, float cu, float cv, float r, float aspect = 1.5f) {
    constexpr float kPi = 3.14159265f;
    float du = (u - cu) * aspect, dv = cv - v;
    float d = std::sqrt(du * du + dv * dv);
    if (d > r) return false;
    float sector = 2 * kPi / 5;
    float s = std::fmod(std::atan2(du, dv) + 10 * kPi, sector) / sector;
    float t = std::abs(s - 0.5f) * 2;
    return d < r * (0.4f + 0.6f * t * t);
}

const Color kRed{0.85f, 0.1f, 0.15f}, kWhite{1, 1, 1}, kGreen{0.0f, 0.45f, 0.25f},
    kBlue{0.05f, 0.2f, 0.6f}, kYellow{0.98f, 0.82f, 0.1f}, kSaffron{1.0f, 0.6f, 0.2f},
    kNavy{0.1f, 0.15f, 0.4f}, kGrey{0.55f, 0.58f, 0.62f};

// The flags in the profile's flag order (see profile_tables.h).
const std::array<std::function<Color(float, float)>, 10> kFlags = {{
    // Turkey: red, a white crescent and star.
    [](float u, float v) {
        bool crescent = disc(u, v, 0.36f, 0.5f, 0.25f) && !disc(u, v, 0.42f, 0.5f, 0.2f);
        return crescent || star(u, v, 0.6f, 0.5f, 0.11f) ? kWhite : kRed;
    },
    // Pak: a white band at the hoist, green field, white crescent and star.
    [](float u, float v) {
        if (u < 0.25f) return kWhite;
        bool crescent = disc(u, v, 0.6f, 0.52f, 0.26f) && !disc(u, v, 0.66f, 0.46f, 0.22f);
        return crescent || star(u, v, 0.72f, 0.38f, 0.09f) ? kWhite : kGreen;
    },
    // Indonasia: red over white.
    [](float, float v) { return v < 0.5f ? kRed : kWhite; },
    // India: saffron, white with a navy wheel, green.
    [](float u, float v) {
        if (v < 1.0f / 3) return kSaffron;
        if (v > 2.0f / 3) return kGreen;
        bool wheel = disc(u, v, 0.5f, 0.5f, 0.13f) && !disc(u, v, 0.5f, 0.5f, 0.09f);
        return wheel || disc(u, v, 0.5f, 0.5f, 0.03f) ? kNavy : kWhite;
    },
    // Colombia: yellow half, blue, red.
    [](float, float v) { return v < 0.5f    ? kYellow
                                : v < 0.75f ? kBlue
                                            : kRed; },
    // Philp: blue over red, a white triangle at the hoist with a yellow sun.
    [](float u, float v) {
        if (u < 0.45f * (1 - std::abs(v - 0.5f) * 2))
            return disc(u, v, 0.15f, 0.5f, 0.09f) ? kYellow : kWhite;
        return v < 0.5f ? kBlue : kRed;
    },
    // Maxico: green, white with a brown emblem, red.
    [](float u, float v) {
        if (u < 1.0f / 3) return kGreen;
        if (u > 2.0f / 3) return kRed;
        return disc(u, v, 0.5f, 0.5f, 0.12f) ? Color{0.55f, 0.35f, 0.15f} : kWhite;
    },
    // US: red and white stripes, a blue canton with white dots.
    [](float u, float v) {
        if (u < 0.42f && v < 7.0f / 13) {
            float su = std::fmod(u * 12, 1.0f), sv = std::fmod(v * 14, 1.0f);
            return (su - 0.5f) * (su - 0.5f) + (sv - 0.5f) * (sv - 0.5f) < 0.06f ? kWhite : kBlue;
        }
        return int(v * 13) % 2 == 0 ? kRed : kWhite;
    },
    // Brazil: green, a yellow diamond, a blue disc.
    [](float u, float v) {
        if (disc(u, v, 0.5f, 0.5f, 0.2f)) return kBlue;
        if (std::abs(u - 0.5f) * 2 + std::abs(v - 0.5f) * 2 < 0.85f) return kYellow;
        return kGreen;
    },
    // None: grey with a white ring and bar.
    [](float u, float v) {
        bool ring = disc(u, v, 0.5f, 0.5f, 0.3f) && !disc(u, v, 0.5f, 0.5f, 0.22f);
        bool bar = std::abs((u - 0.5f) * 1.5f + (v - 0.5f)) < 0.05f && disc(u, v, 0.5f, 0.5f, 0.3f);
        return ring || bar ? kWhite : kGrey;
    },
}};

struct AvatarLook {
    Color skin, hair, shirt, backdrop;
    bool long_hair;
};

const std::array<AvatarLook, 6> kAvatars = {{
    {{0.96f, 0.8f, 0.65f}, {0.25f, 0.15f, 0.08f}, {0.2f, 0.45f, 0.85f}, {0.7f, 0.85f, 1.0f}, false},
    {{0.85f, 0.65f, 0.48f},
     {0.08f, 0.06f, 0.05f},
     {0.85f, 0.25f, 0.25f},
     {1.0f, 0.85f, 0.7f},
     true},
    {{0.55f, 0.38f, 0.25f}, {0.05f, 0.04f, 0.03f}, {0.2f, 0.65f, 0.35f}, {0.8f, 1.0f, 0.8f}, false},
    {{0.98f, 0.86f, 0.74f}, {0.9f, 0.7f, 0.3f}, {0.6f, 0.3f, 0.75f}, {0.95f, 0.85f, 1.0f}, true},
    {{0.72f, 0.52f, 0.36f}, {0.35f, 0.2f, 0.1f}, {0.95f, 0.6f, 0.15f}, {1.0f, 0.95f, 0.75f}, false},
    {{0.42f, 0.28f, 0.18f},
     {0.1f, 0.08f, 0.06f},
     {0.15f, 0.7f, 0.75f},
     {0.75f, 0.95f, 0.95f},
     true},
}};

std::function<Color(float, float)> avatar(const AvatarLook& a) {
    return [a](float u, float v) {
        if (disc(u, v, 0.5f, 1.05f, 0.45f, 1)) return a.shirt;
        bool head = disc(u, v, 0.5f, 0.45f, 0.25f, 1);
        bool hair = disc(u, v, 0.5f, 0.38f, 0.28f, 1) && v < 0.36f;
        if (a.long_hair && disc(u, v, 0.5f, 0.5f, 0.31f, 1) && !head) hair = true;
        if (hair) return a.hair;
        if (head) {
            if (disc(u, v, 0.41f, 0.46f, 0.03f, 1) || disc(u, v, 0.59f, 0.46f, 0.03f, 1))
                return Color{0.1f, 0.1f, 0.12f};
            if (std::abs(v - 0.57f) < 0.015f && std::abs(u - 0.5f) < 0.08f)
                return Color{0.6f, 0.2f, 0.2f};
            return a.skin;
        }
        return a.backdrop;
    };
}

Color studio_logo(float u, float v) {
    // A gold Q ring on deep blue.
    bool ring = disc(u, v, 0.5f, 0.48f, 0.32f, 1) && !disc(u, v, 0.5f, 0.48f, 0.22f, 1);
    bool tail = std::abs((u - 0.66f) - (v - 0.7f)) < 0.05f && u > 0.58f && u < 0.82f;
    return ring || tail ? Color{0.98f, 0.78f, 0.2f} : Color{0.06f, 0.09f, 0.2f};
}

Color game_logo(float u, float v) {
    // A yellow bus side on a sky gradient, two wheels and a window row.
    Color sky{0.35f + 0.3f * v, 0.6f + 0.2f * v, 0.95f};
    if (disc(u, v, 0.3f, 0.72f, 0.07f, 2) || disc(u, v, 0.72f, 0.72f, 0.07f, 2))
        return Color{0.1f, 0.1f, 0.12f};
    if (u > 0.12f && u < 0.9f && v > 0.3f && v < 0.7f) {
        bool window =
            v > 0.37f && v < 0.5f && std::fmod((u - 0.15f) * 8, 1.0f) < 0.75f && u < 0.86f;
        return window ? Color{0.75f, 0.9f, 1.0f} : Color{0.98f, 0.78f, 0.12f};
    }
    return sky;
}

Color lock_icon(float u, float v) {
    bool shackle =
        disc(u, v, 0.5f, 0.38f, 0.22f, 1) && !disc(u, v, 0.5f, 0.38f, 0.13f, 1) && v < 0.45f;
    bool body = u > 0.22f && u < 0.78f && v > 0.42f && v < 0.88f;
    bool hole = disc(u, v, 0.5f, 0.62f, 0.06f, 1);
    if (body) return hole ? Color{0.15f, 0.15f, 0.18f} : Color{0.98f, 0.78f, 0.2f};
    return shackle ? Color{0.85f, 0.87f, 0.9f} : Color{0, 0, 0, 0};
}

Color tick_icon(float u, float v) {
    float d1 = std::abs((u - 0.2f) - (v - 0.55f)), d2 = std::abs((u - 0.42f) + (v - 0.75f));
    bool stroke = (d1 < 0.09f && u > 0.15f && u < 0.45f) || (d2 < 0.09f && u > 0.38f && u < 0.85f);
    return stroke ? Color{0.2f, 0.85f, 0.35f} : Color{0, 0, 0, 0};
}

Color coin_icon(float u, float v) {
    if (!disc(u, v, 0.5f, 0.5f, 0.45f, 1)) return {0, 0, 0, 0};
    return disc(u, v, 0.5f, 0.5f, 0.33f, 1) ? Color{1.0f, 0.85f, 0.25f} : Color{0.85f, 0.6f, 0.1f};
}

Color done_icon(float u, float v) {
    if (!disc(u, v, 0.5f, 0.5f, 0.46f, 1)) return {0, 0, 0, 0};
    Color t = tick_icon(u, v);
    return t.a > 0 ? Color{1, 1, 1} : Color{0.16f, 0.66f, 0.32f};
}

}  // namespace

std::string flag_sprite(int index) {
    return "flag_" + std::string(profile::kCountries.at(std::size_t(index)).value);
}

std::string avatar_sprite(int index) {
    return "avatar" + std::to_string(index + 1);
}

void add_frontend_sprites(engine::Engine& e) {
    auto& library = e.system<engine::TextureLibrary>();
    for (std::size_t i = 0; i < kFlags.size(); ++i)
        library.add(flag_sprite(int(i)), drawn(kFlagW, kFlagH, kFlags[i]));
    for (std::size_t i = 0; i < kAvatars.size(); ++i)
        library.add(avatar_sprite(int(i)), drawn(128, 128, avatar(kAvatars[i])));
    library.add("studio_logo", drawn(256, 256, studio_logo));
    library.add("game_logo", drawn(384, 192, game_logo));
    library.add("lock", drawn(kIcon, kIcon, lock_icon));
    library.add("tick", drawn(kIcon, kIcon, tick_icon));
    library.add("coin", drawn(kIcon, kIcon, coin_icon));
    library.add("done", drawn(kIcon, kIcon, done_icon));
}

}  // namespace game::menu_ui
