// The city's procedural textures. Surfaces are near white with their pattern (the material's
// colour and the vertex colours tint them); skies, markings and the rain carry their own colour.
// Texture rows run from the top; v = 0 is the top row.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "game/career/scene/city_look.h"

namespace game::look {

namespace {

using Pixel = std::function<Color(float u, float v)>;

// Smooth value noise in [0, 1) over a lattice of `cells` per unit, tiling at 1.
float noise(std::uint32_t seed, float u, float v, int cells) {
    float x = u * float(cells), y = v * float(cells);
    int i = int(std::floor(x)), j = int(std::floor(y));
    float fx = x - float(i), fy = y - float(j);
    auto at = [&](int a, int b) {
        return hash01(seed, ((a % cells) + cells) % cells, ((b % cells) + cells) % cells);
    };
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    float top = at(i, j) + (at(i + 1, j) - at(i, j)) * s(fx);
    float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * s(fx);
    return top + (bottom - top) * s(fy);
}

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color grey(float l, float a = 1) {
    return {l, l, l, a};
}

std::shared_ptr<engine::TextureData> paint(int w, int h, const Pixel& pixel, bool repeat = true) {
    auto t = std::make_shared<engine::TextureData>(w, h);
    t->repeat = repeat;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->set(x, y, pixel((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)));
    return t;
}

Color asphalt(float u, float v, bool wet) {
    float grain = hash01(11, int(u * 128), int(v * 128));
    float patch = noise(12, u, v, 4);
    float l = 0.86f + 0.1f * grain + 0.06f * (patch - 0.5f);
    if (!wet) return grey(l);
    // Puddles: darker pools with a pale sheen at their rims.
    float pool = noise(13, u, v, 6);
    float sheen = std::max(0.0f, 1 - std::abs(pool - 0.66f) * 16);
    return grey(l * (pool > 0.66f ? 0.88f : 1.0f) + 0.12f * sheen);
}

Color markings(float u, float v, bool wet) {
    float wear = noise(21, u, v, 8);
    float l = wear < 0.2f ? 0.8f : 1.0f;
    return grey(wet ? l * 0.9f : l);
}

// Square slabs 32 texels wide with grout between, each slab a slightly different shade.
Color paving(float u, float v, bool wet) {
    int cx = int(u * 4), cy = int(v * 4);
    float fx = u * 4 - float(cx), fy = v * 4 - float(cy);
    bool grout = fx < 0.05f || fy < 0.05f;
    float shade =
        0.9f + 0.08f * hash01(31, cx, cy) + 0.03f * (hash01(32, int(u * 64), int(v * 64)));
    float l = grout ? 0.74f : shade;
    return grey(wet ? l * 0.85f : l);
}

// One window bay of one storey: wall around a pane with a sill; the pane darker toward its top,
// a pale reflection across one corner, some panes lit.
Color facade(float u, float v) {
    bool pane = u > 0.2f && u < 0.8f && v > 0.22f && v < 0.78f;
    bool sill = u > 0.16f && u < 0.84f && v >= 0.78f && v < 0.84f;
    if (sill) return grey(0.82f);
    if (!pane) return grey(0.97f + 0.03f * hash01(41, int(u * 32), int(v * 32)));
    Color glass = mix(Color{0.16f, 0.22f, 0.3f}, Color{0.3f, 0.4f, 0.5f}, (v - 0.22f) / 0.56f);
    bool glint = (u - 0.2f) + (v - 0.22f) < 0.22f;
    return glint ? mix(glass, grey(0.85f), 0.45f) : glass;
}

Color stripes(float u, float) {
    return int(u * 8) % 2 == 0 ? Color{1, 1, 1} : Color{1, 0.15f, 0.12f};
}

Color kerb(float u, float) {
    return int(u * 4) % 2 == 0 ? grey(1) : grey(0.55f);
}

// A white board with a dark border and a bold "P".
Color park_here(float u, float v) {
    bool border = u < 0.08f || u > 0.92f || v < 0.08f || v > 0.92f;
    if (border) return grey(0.15f);
    bool stem = u > 0.3f && u < 0.44f && v > 0.2f && v < 0.82f;
    float dx = (u - 0.5f) / 0.22f, dy = (v - 0.38f) / 0.18f;
    float r = std::sqrt(dx * dx + dy * dy);
    bool bowl = u > 0.37f && r > 0.45f && r < 1.0f;
    return stem || bowl ? grey(0.1f) : grey(1);
}

// Light rising from the ground: opaque at the bottom row, gone at the top.
Color glow(float, float v) {
    float a = std::pow(v, 1.5f);
    return {1, 1, 1, a};
}

Color rain_streaks(float u, float v) {
    int column = int(u * 64);
    float offset = hash01(51, column);
    float length = 0.1f + 0.2f * hash01(52, column);
    float along = std::fmod(v + offset, 1.0f);
    bool streak = hash01(53, column) > 0.45f && along < length;
    return streak ? Color{0.85f, 0.9f, 1, 0.7f * (1 - along / length)} : Color{1, 1, 1, 0};
}

// A sky wrapping once round the horizon (u) from the zenith (v = 0) to the nadir (v = 1), the
// horizon across the middle.
Color sky(float u, float v, bool rain) {
    Color zenith = rain ? Color{0.36f, 0.39f, 0.43f} : Color{0.22f, 0.48f, 0.88f};
    Color horizon = rain ? Color{0.58f, 0.6f, 0.62f} : Color{0.78f, 0.88f, 0.98f};
    Color below = rain ? Color{0.42f, 0.43f, 0.44f} : Color{0.7f, 0.74f, 0.76f};
    if (v >= 0.5f) return mix(horizon, below, (v - 0.5f) * 8);
    float height = (0.5f - v) / 0.5f;  // 0 at the horizon, 1 overhead
    Color c = mix(horizon, zenith, std::pow(height, 0.6f));
    float cloud = 0.6f * noise(rain ? 61 : 62, u, v * 2, 8) + 0.4f * noise(63, u, v * 2, 16);
    if (rain) {
        float dark = std::clamp((cloud - 0.35f) * 2.5f, 0.0f, 1.0f);
        return mix(c, Color{0.28f, 0.3f, 0.33f}, dark * 0.7f);
    }
    // Fair-weather clouds in a band above the horizon, thinning overhead.
    float band = std::clamp(1 - std::abs(height - 0.25f) * 3, 0.0f, 1.0f);
    float cover = std::clamp((cloud - 0.52f) * 4, 0.0f, 1.0f) * band;
    return mix(c, Color{1, 1, 1}, cover * 0.9f);
}

Color dirt(float u, float v) {
    float grain = hash01(71, int(u * 64), int(v * 64));
    float patch = noise(72, u, v, 4);
    return mix(Color{0.55f, 0.42f, 0.28f}, Color{0.72f, 0.6f, 0.42f}, 0.6f * patch + 0.4f * grain);
}

Color plain(float u, float v) {
    return grey(0.94f + 0.06f * hash01(81, int(u * 16), int(v * 16)));
}

struct Entry {
    const char* name;
    int width, height;
    Pixel pixel;
    bool repeat = true;
};

const std::vector<Entry>& entries() {
    static const std::vector<Entry> kEntries = {
        {"asphalt", 128, 128, [](float u, float v) { return asphalt(u, v, false); }},
        {"asphalt_wet", 128, 128, [](float u, float v) { return asphalt(u, v, true); }},
        {"lines", 32, 32, [](float u, float v) { return markings(u, v, false); }},
        {"lines_wet", 32, 32, [](float u, float v) { return markings(u, v, true); }},
        {"paving", 128, 128, [](float u, float v) { return paving(u, v, false); }},
        {"paving_wet", 128, 128, [](float u, float v) { return paving(u, v, true); }},
        {"facade", 32, 32, facade},
        {"stripes", 64, 8, stripes},
        {"kerb", 32, 8, kerb},
        {"park_here", 64, 64, park_here, false},
        {"glow", 8, 32, glow, false},
        {"people", 16, 16, plain},
        {"car_paint", 16, 16, plain},
        {"rain_streaks", 64, 128, rain_streaks},
        {"sky_clear", 256, 128, [](float u, float v) { return sky(u, v, false); }},
        {"sky_rain", 256, 128, [](float u, float v) { return sky(u, v, true); }},
        {"dirt", 64, 64, dirt},
    };
    return kEntries;
}

}  // namespace

float hash01(std::uint32_t seed, int i, int j, int k) {
    std::uint32_t h = seed * 0x9E3779B9u ^ std::uint32_t(i) * 0x85EBCA6Bu ^
                      std::uint32_t(j) * 0xC2B2AE35u ^ std::uint32_t(k) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return float(h >> 8) / float(1u << 24);
}

void add_city_textures(engine::TextureLibrary& textures) {
    for (const Entry& e : entries())
        if (!textures.find(e.name))
            textures.add(e.name, paint(e.width, e.height, e.pixel, e.repeat));
}

const std::vector<std::string>& city_texture_names() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> out;
        for (const Entry& e : entries()) out.push_back(e.name);
        return out;
    }();
    return kNames;
}

}  // namespace game::look
