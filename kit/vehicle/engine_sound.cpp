#include "kit/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kSpeedShare = 0.8f;  // of the pitch range; the throttle gives the rest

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
    float pedal = vehicle->reversing() ? c.brake : c.throttle;
    source->volume = vehicle->engine_volume();
    source->pitch = pitch_for(std::abs(vehicle->forward_speed_kmh()) / top, pedal);
    // A source that cannot sound (no clip, switched off) is left alone rather than asked every
    // frame.
    bool can_play =
        !source->clip.empty() && source->enabled() && source->game_object().active_in_hierarchy();
    if (can_play && !source->is_playing()) {
        source->loop = true;
        source->play();
    }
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
