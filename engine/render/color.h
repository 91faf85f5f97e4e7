// Colours as the renderer and the game use them: linear RGBA floats, nominally 0..1 (values above
// 1 are allowed for bright lights). A record of the class database, so a behaviour's colour field
// reads and writes as `color.r`, `color.g`, ...
#pragma once

#include "engine/core/registry.h"

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const Color&) const = default;
    // Every channel within `tolerance` of the other colour's.
    bool near(const Color& other, float tolerance) const;

    static void describe(RecordBuilder<Color>& r);
};

}  // namespace engine
