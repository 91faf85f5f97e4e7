/*
 * Compares colours channel by channel, alpha included, and describes the four channels as named
 * record fields.
 */
#include "engine/render/color.h"

#include <cmath>

namespace engine {

bool Color::near(const Color& o, float tolerance) const {
    // The bound is inclusive, and a NaN channel gives false.
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance && std::abs(a - o.a) <= tolerance;
}

void Color::describe(RecordBuilder<Color>& rb) {
    rb.field("r", &Color::r).field("g", &Color::g).field("b", &Color::b).field("a", &Color::a);
}

}  // namespace engine
