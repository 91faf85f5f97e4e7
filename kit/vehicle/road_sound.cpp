/*
 * Drives two audio sources from the vehicle's speed and brake commands. Each update() first
 * starts, glides or stops the looping road noise, then runs a brake timer that decides when the
 * hiss plays. The halves are independent: a missing road clip does not silence the hiss.
 */
#include "kit/vehicle/road_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace kit {

namespace {

constexpr float kRoadGlideSeconds = 0.15f;
constexpr float kQuiet = 0.002f;    // a volume under this, with the vehicle standing, stops
constexpr float kStanding = 1.0f;   // km/h
constexpr float kHissHold = 0.33f;  // seconds of brake at a standstill before a release hisses
constexpr float kBrakePedal = 0.05f;

float road_glide(float from, float to, float dt) {
    // Taking the share from dt makes the glide independent of frame rate: about 63 % of the gap
    // closes in 0.15 s.
    return from + (to - from) * (1 - std::exp(-dt / kRoadGlideSeconds));
}

}  // namespace

float RoadSound::volume_for(float kmh) const {
    float share = full_speed > 0 ? std::clamp(std::abs(kmh) / full_speed, 0.0f, 1.0f) : 1.0f;
    return max_volume * share;
}

void RoadSound::update() {
    if (!vehicle) return;
    float kmh = vehicle->speed_kmh();
    float dt = engine().time().unscaled_delta_time();
    if (engine::AudioSource* r = road.get(); r && !r->clip.empty()) {
        float share = full_speed > 0 ? std::clamp(kmh / full_speed, 0.0f, 1.0f) : 1.0f;
        if (!r->is_playing() && kmh >= kStanding) {
            // Starts silent so that the glide below swells it in.
            r->volume = 0;
            r->loop = true;
            r->play();
        }
        if (r->is_playing()) {
            r->volume = road_glide(r->volume, volume_for(kmh), dt);
            r->pitch = road_glide(r->pitch, 0.8f + 0.5f * share, dt);
            // The glide only approaches its target, so a threshold ends it; stopping on speed
            // alone would cut the fade short.
            if (kmh < kStanding && r->volume < kQuiet) r->stop();
        }
    }
    bool braking = vehicle->commands().brake > kBrakePedal || vehicle->commands().handbrake;
    if (braking && kmh < kStanding) {
        held_ += engine().time().delta_time();
    } else {
        // Tested before the reset below. Moving off with the brake still on clears the time
        // without a hiss.
        if (!braking && held_ >= kHissHold && hiss && !hiss->clip.empty()) hiss->play();
        held_ = 0;
    }
}

void RoadSound::on_disable() {
    if (road) road->stop();
    held_ = 0;
}

void RoadSound::bind(engine::ClassBuilder<RoadSound>& b) {
    b.field("vehicle", &RoadSound::vehicle)
        .field("road", &RoadSound::road)
        .field("hiss", &RoadSound::hiss)
        .field("full_speed", &RoadSound::full_speed)
        .field("max_volume", &RoadSound::max_volume);
}

REGISTER_CLASS(RoadSound, "RoadSound") {
    RoadSound::bind(b);
}

}  // namespace kit
