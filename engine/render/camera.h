// A camera: a behaviour that says from where the scene is drawn. Of every camera that is enabled
// on an active object, the one with the highest depth draws the frame (Renderer::drawing_camera);
// a scene switches views by enabling and disabling cameras.
#pragma once

#include "engine/core/object.h"

namespace engine {

class Camera final : public Behaviour {
public:
    float depth = 0;
    float field_of_view = 60;  // vertical, in degrees
};

}  // namespace engine
