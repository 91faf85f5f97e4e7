// The remote-configuration records. Nothing in the game fills, fetches, raises or reads them, and
// no game value depends on remote configuration; the component keeps its records for the scene.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"
#include "game/ads/AdmobManager.h"

namespace game {

struct remoteData {
    enum class Type { String = 0, Number = 1, Bool = 2 };
    std::string key, value, defaultvalue;
    int valueType = int(Type::String);

    static void describe(engine::RecordBuilder<remoteData>& r) {
        r.field("key", &remoteData::key)
            .field("value", &remoteData::value)
            .field("defaultvalue", &remoteData::defaultvalue)
            .field("valueType", &remoteData::valueType);
    }
};

class FirebaseRemoteConfigHandler : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<FirebaseRemoteConfigHandler>> Instance{nullptr};
    static inline engine::Static<AdNotification> RemoteConfigUpdated{AdNotification{}};
    static inline engine::Static<AdNotification> RemoteConfigureFailed{AdNotification{}};

    std::vector<remoteData> RemoteData;
    std::map<std::string, std::string> dict;
    bool initialized = false;

    void awake() override;
    void on_destroy() override;

private:
    static void PrintStatus(const std::string& text);
};

}  // namespace game
