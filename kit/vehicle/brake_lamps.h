// Brake lamps: the lamps of a vehicle light while its driver brakes. The behaviour sits on the
// vehicle's object beside its VehicleController; `lamps` is the object holding the lit lamps,
// active while the brake pedal or the handbrake is on (VehicleController::braking()) and
// inactive otherwise. A vehicle without a controller (a showroom bus) keeps them dark.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kit {

class BrakeLamps final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lamps;

    void late_update() override;

    static void bind(engine::ClassBuilder<BrakeLamps>& b);
};

}  // namespace kit
