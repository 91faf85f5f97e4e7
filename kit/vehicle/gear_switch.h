// The on-screen gear switch: a button that swaps the active player vehicle between drive and
// reverse while it stands (VehicleController::toggle_gear; a moving bus keeps its gear), and
// shows the gear it is in as "D" or "R" on its "Label" text, the reverse in amber. The behaviour
// sits on the button's object.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace kit {

class GearSwitch final : public engine::Behaviour {
public:
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::ui::Text> label_;
};

}  // namespace kit
