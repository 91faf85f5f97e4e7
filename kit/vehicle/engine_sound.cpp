#include "kit/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kSpeedShare = 0.8f;     // of the pitch range; the throttle gives the rest
constexpr float kGlideSeconds = 0.12f;  // time constant of the glide to a new pitch or volume
constexpr float kSnap = 0.002f;         // closer than this, the glide arrives

// `from` moved towards `to` over `dt` seconds.
float glide(float from, float to, float dt) {
    float next = from + (to - from) * (1 - std::exp(-dt / kGlideSeconds));
    return std::abs(to - next) < kSnap ? to : next;
}

}  // namespace

float EngineSound::pitch_for(float speed_fraction, float throttle) const {
    float load = kSpeedShare * std::clamp(speed_fraction, 0.0f, 1.0f) +
                 (1 - kSpeedShare) * std::clamp(throttle, 0.0f, 1.0f);
    return idle_pitch + (max_pitch - idle_pitch) * load;
}

void EngineSound::update() {
    if (!vehicle || !source) return;
    if (!vehicle->engine_running()) {
        if (source->is_playing()) source->stop();
        return;
    }
    const DriverCommands& c = vehicle->commands();
    float top = std::max(vehicle->top_speed(), 1.0f);
    float pedal = c.throttle;  // in either gear
    float volume = vehicle->engine_volume();
    float pitch = pitch_for(std::abs(vehicle->forward_speed_kmh()) / top, pedal);
    // A source that cannot sound (no clip, switched off) is left alone rather than asked every
    // frame.
    bool can_play =
        !source->clip.empty() && source->enabled() && source->game_object().active_in_hierarchy();
    if (!can_play) return;
    if (!source->is_playing()) {
        // A start takes the values as they are; from then on they glide, as an engine's
        // revolutions cannot jump.
        source->volume = volume;
        source->pitch = pitch;
        source->loop = true;
        source->play();
        return;
    }
    float dt = engine().time().unscaled_delta_time();
    source->volume = glide(source->volume, volume, dt);
    source->pitch = glide(source->pitch, pitch, dt);
}

void EngineSound::on_disable() {
    if (source) source->stop();
}

void EngineSound::bind(engine::ClassBuilder<EngineSound>& b) {
    b.field("vehicle", &EngineSound::vehicle)
        .field("source", &EngineSound::source)
        .field("idle_pitch", &EngineSound::idle_pitch)
        .field("max_pitch", &EngineSound::max_pitch);
}

REGISTER_CLASS(EngineSound, "EngineSound") {
    EngineSound::bind(b);
}

}  // namespace kit
