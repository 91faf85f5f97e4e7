#include "game/world/LightLOD.h"

#include <algorithm>

#include "game/core/play_selection.h"

namespace game {

void LightLOD::start() {
    spotLight = game_object().get_component<engine::Light>();
}

void LightLOD::update() {
    engine::GameObject& bus = *target.at(std::size_t(int(PlaySelection::_index)));
    float d = (transform().position() - bus.transform().position()).length();
    // A lamp without a range is lit only where the bus stands on it.
    float t = maxDistance > 0 ? std::clamp(d / maxDistance, 0.0f, 1.0f) : (d > 0 ? 1.0f : 0.0f);
    spotLight->intensity = Intensity * (1 - t);
}

REGISTER_CLASS(LightLOD, "LightLOD") {
    b.field("target", &LightLOD::target)
        .field("maxDistance", &LightLOD::maxDistance)
        .field("Intensity", &LightLOD::Intensity)
        .field("spotLight", &LightLOD::spotLight);
}

}  // namespace game
