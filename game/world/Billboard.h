// A flat prop (a sign, a tree card) that keeps facing the main camera, turning about the
// vertical only.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace game {

class Billboard : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> m_Camera;

    void start() override;
    void update() override;
};

}  // namespace game
