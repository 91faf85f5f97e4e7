// A light on its object: type, colour, intensity and whether it casts shadows. A point light
// shines all round its position, a spot light along its object's forward axis within a cone; both
// fade to nothing at `range`. Disabling the behaviour switches the light off.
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
    float range = 10;       // metres: point and spot lights reach no farther
    float spot_angle = 30;  // degrees: the full width of a spot light's cone
};

}  // namespace engine
