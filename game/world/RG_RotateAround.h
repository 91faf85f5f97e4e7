// An orbit camera for a showcase: it circles `target` at `distance`, turning slowly by itself
// and following the player's drags (the garage's showroom). Drags reach it as pointer events
// through an OrbitDragArea on the screen; `isDrag` and `isMousePressed` are shared by every
// instance. The pointer is one touch or the mouse: the platform reports no second touch, so
// the rule that a second finger ends the drag has nothing to act on.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/statics.h"
#include "engine/ui/geometry.h"

namespace game {

class RG_RotateAround : public engine::Behaviour {
public:
    static inline engine::Static<bool> isDrag{false};
    static inline engine::Static<bool> isMousePressed{false};

    engine::Ref<engine::GameObject> target;
    float distance = 10;
    float xSpeed = 250, ySpeed = 120;
    float yMinLimit = -20, yMaxLimit = 80;
    float rotationSpeed = 0;
    float x = 0, y = 0;  // yaw and pitch, degrees
    engine::Quat rotation;
    engine::Vec3 position;
    float counter = 0;
    engine::Vec3 mouseDownPosition, mouseUpPosition;
    float xMouseMoved = 0, yMouseMoved = 0;

    void start() override;
    void late_update() override;

    static float ClampAngle(float angle, float min, float max);
    void StartCounting();

    // The pointer stream, in screen pixels (y up). `moved` is the pointer's travel since the
    // last event, which becomes the mouse or touch delta of the next orbit step.
    void pointer_pressed(engine::ui::Vec2 at);
    void pointer_dragged(engine::ui::Vec2 moved);
    void pointer_released(engine::ui::Vec2 at);

private:
    engine::Sequence Counting();
    void place();

    engine::SequenceHandle counting_;
    engine::ui::Vec2 pointer_delta_{};
};

}  // namespace game
