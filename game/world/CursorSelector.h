// A list entry that grows when it scrolls up past a line: while the anchored height of
// `zoomedElement` is at least `zoomTriggerPosition` it shows at `zoomFactor` times its size.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

class CursorSelector : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> zoomedElement;
    float zoomFactor = 2;
    float zoomTriggerPosition = 100;
    engine::Vec3 originalScale{1, 1, 1};

    void start() override;
    void update() override;
};

}  // namespace game
