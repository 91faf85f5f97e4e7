// Dust trail: the cloud a vehicle raises on an unpaved road. The behaviour sits on the vehicle's
// object beside its VehicleController; `puffs` holds the drawn puff objects (children of the
// vehicle, each drawn with a see-through sandy material). Each frame every puff drifts from
// `origin` (behind the rear wheels) back and up over `period` seconds of scaled time and grows as
// it goes, the puffs spread evenly over the cycle; a puff thickens quickly once raised and then
// thins away (its renderer's opacity, from 0 over the first `thicken` of its drift to 1 and back
// to 0 at the end), so no puff appears or vanishes at once. The cloud's size follows the speed,
// full at `full_kmh`, and the puffs are hidden below `least_kmh` or while a wheel is off the
// ground.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kit {

class DustTrail final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> puffs;
    engine::Vec3 origin{0, 0.4f, -5.5f};
    float period = 1.2f;                       // seconds from birth to the end of a puff's drift
    float drift = 7;                           // metres back over the period
    float rise = 1.0f;                         // metres up over the period
    float start_size = 0.5f, end_size = 2.2f;  // metres across
    float least_kmh = 8, full_kmh = 45;
    float thicken = 0.15f;  // of the period

    // How much of a puff shows at `age` (0..1 of its drift).
    float opacity_at(float age) const;

    void update() override;

    static void bind(engine::ClassBuilder<DustTrail>& b);

private:
    float phase_ = 0;  // 0..1 of the cycle
};

}  // namespace kit
