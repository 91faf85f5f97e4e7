// The speed gauge of the driving screen: a filled image that eases towards the selected bus's
// speed as a share of `maxSpeed`, and beside it the speed itself in whole km/h, large enough to
// read at a glance. The bus is the career level's selected one; elsewhere (the off-road mode)
// the scene gives `carController`.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game {

class SpeedFillUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> speedFillImage;
    engine::Ref<engine::ui::Text> speedText;
    float maxSpeed = 200;
    float fillSmoothSpeed = 5;
    engine::Ref<kit::VehicleController> carController;
    float targetFill = 0;

    void start() override;
    void update() override;
};

}  // namespace game
