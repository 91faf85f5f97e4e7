/*
 * Maps a light's intensity to a glow and writes it to the glass renderer late in the frame,
 * skipping a missing renderer.
 */
#include "engine/render/light_glow.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace engine {

float LightGlow::emission_for(const Light* l) const {
    float low = std::clamp(unlit, 0.0f, 1.0f);
    if (!l || !l->is_active_and_enabled() || l->intensity <= 0) return low;
    // With unlit 0.2 and full_intensity 2, intensity 1 gives 0.2 + 0.8 * 0.5 = 0.6.
    float share = full_intensity > 0 ? std::min(l->intensity / full_intensity, 1.0f) : 1.0f;
    return low + (1 - low) * share;
}

void LightGlow::late_update() {
    if (MeshRenderer* r = glass.get()) r->emission = emission_for(light.get());
}

REGISTER_CLASS(LightGlow, "LightGlow") {
    b.field("light", &LightGlow::light)
        .field("glass", &LightGlow::glass)
        .field("full_intensity", &LightGlow::full_intensity)
        .field("unlit", &LightGlow::unlit);
}

}  // namespace engine
