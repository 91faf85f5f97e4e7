// Service components the start-up scene carries that have no behaviour in this game: other ad
// networks and analytics services the game does not use, in-app update and messaging. They are
// registered so the scene and the tools can name them.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/statics.h"

namespace game {

class MaxMediation : public engine::Behaviour {};
class MintegralRoas : public engine::Behaviour {};
class VideoNetManager : public engine::Behaviour {};
class GameAnalyticsInitializer : public engine::Behaviour {};
class InAppUpdate : public engine::Behaviour {};
class FirebaseMessagingHandler : public engine::Behaviour {};

class SolarEngineAnalytics : public engine::Behaviour {
public:
    static inline engine::Static<std::string> AppkeyStatic{std::string()};
    std::string AppKey;
};

}  // namespace game
