// The point and spot lights a frame shades with. The lit shader takes a few lights as uniform
// arrays, so each frame keeps, of all the enabled point and spot lights, those whose reach meets
// the view, nearest the camera first.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mat4.h"

namespace engine {
class Light;
}

namespace engine {

inline constexpr std::size_t kLocalLightSlots = 8;

struct LocalLight {
    const Light* light = nullptr;
    Vec3 position;
    Vec3 direction;  // a spot light's axis (its object's forward)
    Vec3 color;      // the light's colour times its intensity
    float range = 0;
    // The cosines of the cone's edge, where a spot light ends, and of where its edge starts to
    // soften; a point light's take in every direction.
    float cos_outer = -2, cos_inner = -1;
};

// Of `lights`, the enabled point and spot lights with an intensity and a range above 0 (and a
// spot light's cone wider than 0) whose
// sphere of reach meets `view`, nearest `eye` first (in the given order at equal distances), at
// most `slots` of them. Directional lights are left out: the sun is shaded on its own.
std::vector<LocalLight> select_local_lights(std::span<const Light* const> lights,
                                            const Frustum& view, Vec3 eye,
                                            std::size_t slots = kLocalLightSlots);

}  // namespace engine
