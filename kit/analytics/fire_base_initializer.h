// The start-up component that brings the analytics service up. The first one to wake becomes
// `Instance` and, when its object is a root, keeps that object through scene loads; one that wakes
// while `Instance` is live stays where it is and leaves `Instance` alone.
#pragma once

#include "engine/core/object.h"
#include "engine/core/statics.h"

namespace kit {

class FireBaseInitializer final : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<FireBaseInitializer>> Instance{
        engine::Ref<FireBaseInitializer>{}};

    void awake() override;
};

}  // namespace kit
