/*
 * Steps a playhead along an intensity curve and, once past the end, loops, switches the light off
 * or leaves it as it is.
 */
#include "game/world/LightAnimation.h"

#include "engine/core/engine.h"

namespace game {

void LightAnimation::update() {
    auto* light = game_object().get_component<engine::Light>();
    if (!light || lightIntenseCurve.keys.empty()) return;
    // The end time itself is still evaluated.
    if (lightIntenseAnimTime <= lightIntenseCurve.end_time()) {
        light->intensity = lightIntenseCurve.evaluate(lightIntenseAnimTime);
        lightIntenseAnimTime += engine().time().delta_time();
    } else if (m_LoopAnimation) {
        // Looping wins over disableOnAnimEnd. The default intensity shows for one update, then the
        // curve restarts at 0.
        light->intensity = m_DefaultIntensity;
        lightIntenseAnimTime = 0;
    } else if (disableOnAnimEnd) {
        // With neither flag set nothing is written, so the last value stays.
        light->set_enabled(false);
    }
}

REGISTER_CLASS(LightAnimation, "LightAnimation") {
    b.field("lightIntenseCurve", &LightAnimation::lightIntenseCurve)
        .field("m_DefaultIntensity", &LightAnimation::m_DefaultIntensity)
        .field("disableOnAnimEnd", &LightAnimation::disableOnAnimEnd)
        .field("m_LoopAnimation", &LightAnimation::m_LoopAnimation)
        .field("lightIntenseAnimTime", &LightAnimation::lightIntenseAnimTime);
}

}  // namespace game
