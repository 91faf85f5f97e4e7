// The holder of the service overlays of the start-up scene: it keeps its object across scene
// loads. (Ordering its "Canvas_Plugin" child last is an editing-time concern; the start-up scene
// builds that child last.)
#pragma once

#include "engine/core/object.h"

namespace game {

class PluginManager : public engine::Behaviour {
public:
    void awake() override;
};

}  // namespace game
