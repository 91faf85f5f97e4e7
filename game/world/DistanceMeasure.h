// The odometer: adds up how far its object moves and shows the total, in whole metres ("125 m",
// the metres driven since the level began; the text is written when the whole metres change);
// the distance of the last frame is a debug figure of the frame-time overlay (F3), "frame
// distance", written while the overlay shows. Reports the total when the object goes away.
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

    static constexpr const char* kOverlayNote = "frame distance";

private:
    int shown_metres_ = -1;
    const engine::ui::Text* shown_on_ = nullptr;
};

}  // namespace game
