// A marker between two checkpoints of a route; the last one started is `instance`. It holds its
// two neighbours for the scene and does nothing by itself.
#pragma once

#include "engine/core/registry.h"
#include "engine/core/statics.h"

namespace game {

class NextCheckpoint : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<NextCheckpoint>> instance{nullptr};

    engine::Ref<engine::GameObject> PreviusCheckpoint, NxtCheckpoint;

    void start() override { instance = this; }
};

}  // namespace game
