// A screen area that hands the pointer's presses, drags and releases to an orbit camera
// (RG_RotateAround), so the player turns the showroom by dragging anywhere not covered by a
// button.
#pragma once

#include "engine/ui/widget.h"
#include "game/world/RG_RotateAround.h"

namespace game {

class OrbitDragArea : public engine::ui::Widget {
public:
    engine::Ref<RG_RotateAround> orbit;

    bool takes_press() const override { return true; }
    bool takes_drag() const override { return true; }

protected:
    void pointer_down(const engine::ui::PointerEvent& e) override;
    void drag(const engine::ui::PointerEvent& e) override;
    void pointer_up(const engine::ui::PointerEvent& e) override;

private:
    engine::ui::Vec2 last_{};
};

}  // namespace game
