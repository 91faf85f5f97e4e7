/*
 * Publishes one component as Instance from its awake to its destruction and registers its fields
 * by name. A second component that awakes meanwhile stays alive but leaves Instance alone, so
 * on_destroy clears the pointer only when it is the published one.
 */
#include "game/ads/FirebaseRemoteConfigHandler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/AdsController.h"

namespace game {

void FirebaseRemoteConfigHandler::awake() {
    if (!Instance.get()) Instance = this;
}

void FirebaseRemoteConfigHandler::on_destroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void FirebaseRemoteConfigHandler::PrintStatus(const std::string& text) {
    AdsController* facade = AdsController::Instance.get().get();
    if (facade && facade->DebugMode) engine::log_info(text);
}

REGISTER_CLASS(FirebaseRemoteConfigHandler, "FirebaseRemoteConfigHandler") {
    b.static_field("Instance", &FirebaseRemoteConfigHandler::Instance.get());
    b.field("RemoteData", &FirebaseRemoteConfigHandler::RemoteData)
        .field("initialized", &FirebaseRemoteConfigHandler::initialized);
}

}  // namespace game
