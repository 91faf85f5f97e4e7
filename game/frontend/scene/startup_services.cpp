// The components of the start-up scene's persistent service object, in the order they wake.
#include "game/frontend/scene/startup_services.h"

#include "game/ads/scene/ad_services.h"
#include "game/world/FrameRateManager.h"
#include "kit/analytics/fire_base_initializer.h"
#include "kit/analytics/firebase_analytics_handler.h"

namespace game {

void add_startup_services(engine::Engine& e, engine::GameObject& services) {
    services.add_component<kit::FireBaseInitializer>();
    services.add_component<kit::FirebaseAnalyticsHandler>();
    add_ad_services(e, services);
    services.add_component<FrameRateManager>();
}

}  // namespace game
