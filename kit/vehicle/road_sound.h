// RoadSound: what a moving vehicle's tyres and brakes sound like. A looping road-noise clip on
// `road` rises from silence at a standstill to `max_volume` at `full_speed` km/h and above, its
// pitch from 0.8 to 1.3 over the same range, both gliding with a time constant of 0.15 s of
// unscaled time; it stops once the vehicle stands and the noise has died away. The one-shot on
// `hiss` plays when the brake, held on for at least a third of a second with the vehicle
// standing, lets go: the air brake's hiss.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "kit/vehicle/vehicle_controller.h"

namespace kit {

class RoadSound final : public engine::Behaviour {
public:
    engine::Ref<VehicleController> vehicle;
    engine::Ref<engine::AudioSource> road;
    engine::Ref<engine::AudioSource> hiss;
    float full_speed = 60;  // km/h
    float max_volume = 0.5f;

    // The road noise's volume for a speed in km/h, before the glide.
    float volume_for(float kmh) const;

    void update() override;
    void on_disable() override;

    static void bind(engine::ClassBuilder<RoadSound>& b);

private:
    float held_ = 0;  // seconds the brake has been on with the vehicle standing
};

}  // namespace kit
