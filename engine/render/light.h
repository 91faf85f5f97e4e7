// A light on its object: type, colour, intensity and whether it casts shadows. Disabling the
// behaviour switches the light off.
#pragma once

#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {

enum class LightType { directional, point, spot };

class Light final : public Behaviour {
public:
    LightType type = LightType::point;
    Color color;
    float intensity = 1;
    bool shadows = false;
};

}  // namespace engine
