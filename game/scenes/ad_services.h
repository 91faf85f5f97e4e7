// The persistent advertising object of the start-up scene: "AdsManager" with the ad facade
// (AdsController) and the unit manager (AdmobManager), their settings and unit ids read from
// content/ads/ads.json, and the facade's loading panel on a canvas of its own ("AdsCanvas") above
// the game's screens. The facade marks the object to survive scene loads when it wakes.
//
// The content file is read strictly: a file that cannot be read or holds a fault is one warning
// line, and the object is built with no ad units (every request then takes its "no unit" path).
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/engine.h"

namespace game {

class AdsController;

std::filesystem::path ads_content_file();

// Builds the object into the scene being built; returns the facade.
AdsController& build_ad_services(engine::Engine& e,
                                 const std::filesystem::path& content = ads_content_file());

// The address the share button hands on (content "share_url"); empty when the file has none.
std::string ads_share_url(const std::filesystem::path& content = ads_content_file());

}  // namespace game
