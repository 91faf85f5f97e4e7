// A lamp's glass that shows how bright its light is, even where the light falls on no surface:
// after every frame's updates (which may have dimmed or switched the light) the glass renderer's
// emission follows the light's intensity, from `unlit` with the light off or at 0 up to a full
// glow at `full_intensity` and above.
#pragma once

#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class LightGlow final : public Behaviour {
public:
    Ref<Light> light;
    Ref<MeshRenderer> glass;
    float full_intensity = 1;
    float unlit = 0;

    void late_update() override;
    // The emission `glass` gets for `light` (nullptr: no light, so `unlit`).
    float emission_for(const Light* light) const;
};

}  // namespace engine
