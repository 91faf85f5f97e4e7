/*
 * Animates a fixed set of puffs from one shared phase. Each frame update() takes speed and wheel
 * contact from the VehicleController beside it, advances the phase and works out place, size and
 * opacity from it, so no puff carries state of its own.
 */
#include "kit/vehicle/dust_trail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "kit/vehicle/vehicle_controller.h"

namespace kit {

float DustTrail::opacity_at(float age) const {
    age = std::clamp(age, 0.0f, 1.0f);
    // With thicken 0.15, age 0.075 gives 0.5 * 0.925, about 0.46; the peak is 0.85, at age 0.15. A
    // thicken of 0 skips the fade-in and the division.
    float in = thicken > 0 ? std::min(1.0f, age / thicken) : 1.0f;
    return in * (1 - age);
}

void DustTrail::update() {
    const VehicleController* controller = game_object().get_component<VehicleController>();
    if (!controller || puffs.empty()) return;
    const float speed = std::abs(controller->speed_kmh());
    bool grounded = true;
    for (int w = 0; w < 4; ++w) grounded = grounded && controller->wheel_grounded(w);
    const bool shown = grounded && speed >= least_kmh;
    const float strength = std::clamp(speed / full_kmh, 0.0f, 1.0f);
    // Runs on while the puffs are hidden; a period of 0 freezes the cycle.
    if (period > 0) phase_ = std::fmod(phase_ + float(engine().time().delta_time()) / period, 1.0f);
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        engine::GameObject* puff = puffs[i].get();
        if (!puff) continue;
        if (puff->active_self() != shown) puff->set_active(shown);
        if (!shown) continue;
        // Four puffs at phase 0.9 have ages 0.9, 0.15, 0.4 and 0.65.
        float age = std::fmod(phase_ + float(i) / float(puffs.size()), 1.0f);
        float x = (float(i % 2) - 0.5f) * 1.4f;  // every other puff behind the other wheel
        puff->transform().set_local_position(origin + engine::Vec3{x, rise * age, -drift * age});
        float size = strength * (start_size + (end_size - start_size) * age);
        puff->transform().set_local_scale({size, size * 0.7f, size});
        if (auto* r = puff->get_component<engine::MeshRenderer>()) r->opacity = opacity_at(age);
    }
}

void DustTrail::bind(engine::ClassBuilder<DustTrail>& b) {
    b.field("puffs", &DustTrail::puffs)
        .field("period", &DustTrail::period)
        .field("least_kmh", &DustTrail::least_kmh)
        .field("full_kmh", &DustTrail::full_kmh)
        .field("thicken", &DustTrail::thicken);
}

REGISTER_CLASS(DustTrail, "DustTrail") {
    DustTrail::bind(b);
}

}  // namespace kit
