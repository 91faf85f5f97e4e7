/*
 * Registers Camera with the class registry, exposing its two fields by name.
 */
#include "engine/render/camera.h"

#include "engine/core/registry.h"

namespace engine {

REGISTER_CLASS(Camera, "Camera") {
    b.field("depth", &Camera::depth).field("field_of_view", &Camera::field_of_view);
}

}  // namespace engine
