// The advertising part of the start-up scene's persistent service object: the unit manager
// (AdmobManager) and the ad facade (AdsController) with their settings and unit ids read from
// content/ads/ads.json, the facade's loading panel on a canvas of its own ("AdsCanvas") above the
// game's screens, the remote-configuration records, the review singleton and the service
// components without behaviour; and the plugin holder ("PluginManager") whose "Canvas_Plugin"
// carries the alert dialog across scenes.
//
// The content file is read by ad_content.h.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "game/ads/scene/ad_content.h"

namespace game {

class AdsController;

// Adds the advertising components to `services` (a root kept across scenes); returns the facade.
AdsController& add_ad_services(engine::Engine& e, engine::GameObject& services,
                               const std::filesystem::path& content = ads_content_file());

// The plugin holder with its canvas and the alert dialog, a root of the scene being built.
void build_plugin_holder(engine::Engine& e);

// The address the share button hands on (content "share_url"); empty when the file has none.
std::string ads_share_url(const std::filesystem::path& content = ads_content_file());

}  // namespace game
