/*
 * Builds an invitation text ending in `appUrl` and hands it to the device's share service, on a
 * command registered as "ShareAppURL".
 */
#include "game/ads/AndroidShareURL.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "kit/device/device_services.h"

namespace game {

void AndroidShareURL::ShareAppURL() {
    std::string text = "Hey! I found this awesome app. Download it here: " + appUrl;
    // Title and subject go only to the log; share_text receives the message alone.
    engine::log_info(std::string(kChooserTitle) + ": " + kSubject);
    engine().system<kit::DeviceServices>().share_text(std::move(text));
}

REGISTER_CLASS(AndroidShareURL, "AndroidShareURL") {
    b.field("appUrl", &AndroidShareURL::appUrl);
    b.command("ShareAppURL", &AndroidShareURL::ShareAppURL);
}

}  // namespace game
