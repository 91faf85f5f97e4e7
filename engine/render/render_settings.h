// The scene-wide look the renderer applies: the sky material, distance fog and ambient light.
// Held by the Renderer (renderer.h); levels set it when they start. The sky is a handle: when its
// material's object is destroyed (its scene unloaded) the scene has no sky until one is set.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace engine {

struct RenderSettings {
    Ref<Material> skybox;
    bool fog = false;
    Color fog_color{0.5f, 0.5f, 0.5f, 1};
    float fog_density = 0.01f;  // exponential fog, per unit of distance
    Color ambient_sky_color{0.212f, 0.227f, 0.259f, 1};
    float ambient_intensity = 1;
};

}  // namespace engine
