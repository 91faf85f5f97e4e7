// The start-up scene's one behaviour: as soon as it starts it loads the scene at build position 1
// (the splash). The persistent services of the start-up scene have woken by then.
#pragma once

#include "engine/core/object.h"

namespace game {

class SceneLoad : public engine::Behaviour {
public:
    void start() override;
};

}  // namespace game
