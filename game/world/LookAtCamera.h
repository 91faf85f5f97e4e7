// A prop that looks at the camera (the main camera unless one is set): once when it starts, or
// every frame.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace game {

class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void start() override;
    void update() override;

private:
    void look();
};

}  // namespace game
