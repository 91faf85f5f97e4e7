// A showcase turntable: turns its object about its own vertical axis by `rotationSpeed` degrees
// per second of game time.
#pragma once

#include "engine/core/registry.h"

namespace game {

class Rotatecamera : public engine::Behaviour {
public:
    float rotationSpeed = 1;

    void update() override;
};

}  // namespace game
