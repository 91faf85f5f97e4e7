#include "engine/render/light.h"

#include "engine/core/registry.h"

namespace engine {

// "type" reads and writes as a number: 0 directional, 1 point, 2 spot.
REGISTER_CLASS(Light, "Light") {
    b.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("range", &Light::range)
        .field("spot_angle", &Light::spot_angle);
}

}  // namespace engine
