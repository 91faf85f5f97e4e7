// A scrolling texture (a conveyor, flowing water): the main texture of `ThisMat` slides with the
// elapsed game time, up along y when `x` is set, left along x when `y` is set (`y` wins).
#pragma once

#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace game {

class texture_offset : public engine::Behaviour {
public:
    bool x = false, y = false;
    engine::Ref<engine::Material> ThisMat;
    float speed = 1;

    void update() override;
};

}  // namespace game
