// EngineSound: a vehicle's running engine as a sound. It plays a looping engine clip on an audio
// source while the vehicle's engine runs and stops it when the engine stops. The source's volume
// follows the controller's engine volume (idle…max with load, 0 when the game silences the
// engine) and its pitch - the playback rate of the loop - rises from idle_pitch at a standstill
// with the throttle off to max_pitch at top speed with the throttle down. Both glide to new
// values with a time constant of 0.12 s of unscaled time, so a pedal stab revs rather than
// clicks.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "kit/vehicle/vehicle_controller.h"

namespace kit {

class EngineSound final : public engine::Behaviour {
public:
    engine::Ref<VehicleController> vehicle;
    engine::Ref<engine::AudioSource> source;
    float idle_pitch = 1.0f;
    float max_pitch = 2.2f;

    // The pitch for a speed (a fraction of the top speed) and a throttle, each 0..1: mostly the
    // speed, as engine revolutions follow the wheels, and a little the pedal.
    float pitch_for(float speed_fraction, float throttle) const;

    void update() override;
    void on_disable() override;

    static void bind(engine::ClassBuilder<EngineSound>& b);
};

}  // namespace kit
