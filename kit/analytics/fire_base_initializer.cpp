/*
 * Requests the analytics system before the instance check, so a component that wakes second still
 * asks for it even though it then leaves the shared instance alone.
 */
#include "kit/analytics/fire_base_initializer.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "kit/analytics/analytics.h"

namespace kit {

void FireBaseInitializer::awake() {
    engine().system<Analytics>();
    if (Instance.get()) return;
    Instance = this;
    if (!transform().parent()) engine().dont_destroy_on_load(game_object());
}

REGISTER_CLASS(FireBaseInitializer, "FireBaseInitializer") {
    b.static_field("Instance", &FireBaseInitializer::Instance.get());
}

}  // namespace kit
