/*
 * Registers seven component names. Six carry no fields; SolarEngineAnalytics exposes AppKey, held
 * by each component, and AppkeyStatic, shared by all of them, and nothing here copies one to the
 * other.
 */
#include "game/ads/ServicePlaceholders.h"

#include "engine/core/registry.h"

namespace game {

REGISTER_CLASS(MaxMediation, "MaxMediation") {}
REGISTER_CLASS(MintegralRoas, "MintegralRoas") {}
REGISTER_CLASS(VideoNetManager, "VideoNetManager") {}
REGISTER_CLASS(GameAnalyticsInitializer, "GameAnalyticsInitializer") {}
REGISTER_CLASS(InAppUpdate, "InAppUpdate") {}
REGISTER_CLASS(FirebaseMessagingHandler, "FirebaseMessagingHandler") {}
REGISTER_CLASS(SolarEngineAnalytics, "SolarEngineAnalytics") {
    b.field("AppKey", &SolarEngineAnalytics::AppKey)
        .static_field("AppkeyStatic", &SolarEngineAnalytics::AppkeyStatic.get());
}

}  // namespace game
