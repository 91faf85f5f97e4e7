// The analytics service's handler component. The first one to wake becomes `Instance`; one that
// wakes while `Instance` is live destroys itself (the component, not its object). PrintStatus
// writes its text to the development log only while debug logging is on (debug_logging.h).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/statics.h"

namespace kit {

class FirebaseAnalyticsHandler final : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<FirebaseAnalyticsHandler>> Instance{
        engine::Ref<FirebaseAnalyticsHandler>{}};

    void awake() override;
    void PrintStatus(std::string text);
};

}  // namespace kit
