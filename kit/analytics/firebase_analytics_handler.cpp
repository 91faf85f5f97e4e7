/*
 * Settles on wake which component is the shared instance, and passes status text through the debug
 * logging gate.
 */
#include "kit/analytics/firebase_analytics_handler.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "kit/analytics/debug_logging.h"

namespace kit {

void FirebaseAnalyticsHandler::awake() {
    // The comparison with `this` keeps the live instance from destroying itself should it wake
    // again.
    if (Instance.get() && Instance.get() != this) {
        engine().destroy(*this);
        return;
    }
    Instance = this;
}

void FirebaseAnalyticsHandler::PrintStatus(std::string text) {
    write_debug_status(text);
}

REGISTER_CLASS(FirebaseAnalyticsHandler, "FirebaseAnalyticsHandler") {
    b.static_field("Instance", &FirebaseAnalyticsHandler::Instance.get());
    b.command("PrintStatus", &FirebaseAnalyticsHandler::PrintStatus);
}

}  // namespace kit
