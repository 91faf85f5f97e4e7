// The odometer: adds up how far its object moves, shows the distance of the last frame, and
// reports the total when the object goes away.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

class DistanceMeasure : public engine::Behaviour {
public:
    engine::Vec3 lastPosition;
    float totalDistance = 0;
    engine::Ref<engine::ui::Text> distanceText;

    void start() override;
    void update() override;
    void on_destroy() override;
};

}  // namespace game
