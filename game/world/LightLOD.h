// A street lamp that fades out as the selected bus drives away: full `Intensity` beside the bus,
// dark from `maxDistance` on. `target` holds the bus of each index of the play selection.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/render/light.h"

namespace game {

class LightLOD : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> target;
    float maxDistance = 50;
    float Intensity = 4;
    engine::Ref<engine::Light> spotLight;

    void start() override;
    void update() override;
};

}  // namespace game
