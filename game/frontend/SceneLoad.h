// The start-up scene's one behaviour: as soon as it starts it sets what the player chose in an
// earlier run (the control type "MobileControl" and the effects' "SoundVolume") and loads the
// scene at build position 1 (the splash). The persistent services have woken by then.
#pragma once

#include "engine/core/object.h"

namespace game {

class SceneLoad : public engine::Behaviour {
public:
    void start() override;
};

}  // namespace game
