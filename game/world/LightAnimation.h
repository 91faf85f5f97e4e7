// A lamp that follows an authored intensity curve over time: it loops back to its default
// intensity, switches off at the curve's end, or holds the last value, as the scene sets it.
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/registry.h"
#include "engine/render/light.h"

namespace game {

class LightAnimation : public engine::Behaviour {
public:
    engine::Curve lightIntenseCurve;
    float m_DefaultIntensity = 1;
    bool disableOnAnimEnd = false;
    bool m_LoopAnimation = false;
    float lightIntenseAnimTime = 0;

    void update() override;
};

}  // namespace game
