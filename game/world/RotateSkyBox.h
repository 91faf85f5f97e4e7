// Turns the scene's sky: "_Rotation" of the current sky material follows the elapsed game time
// times `Rotate_Speed`, so the sky drifts steadily and stops while the game is paused. For scenes
// whose level controller does not turn the sky itself.
#pragma once

#include "engine/core/registry.h"

namespace game {

class RotateSkyBox : public engine::Behaviour {
public:
    float Rotate_Speed = 1.2f;

    void start() override;
    void update() override;

private:
    double turned_time_ = 0;
};

}  // namespace game
