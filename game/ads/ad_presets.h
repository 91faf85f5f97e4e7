// Field values for the ad service components that a tester gives before the game starts
// (`set AdsController.DebugMode true` before `boot`, or --set on the command line). The facade
// and the manager read their fields at awake and start, so a value given after they exist comes
// too late for those reads; a preset is written into the component at its awake instead, before
// it reads anything. Presets last until the statics are reset (a new scenario file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/statics.h"

namespace game {

struct FieldPreset {
    std::string field;  // "AdsController.DebugMode", "AdmobManager._InterstitialAdUnit[0].ANDROID"
    std::string value;
};

inline engine::Static<std::vector<FieldPreset>> ad_field_presets{std::vector<FieldPreset>{}};

// Whether presets are taken for that class ("AdsController", "AdmobManager").
bool takes_field_presets(std::string_view class_name);
// Writes every preset of `class_name` into `component`; a preset that does not fit is one
// warning line and is skipped.
void apply_field_presets(engine::Component& component, std::string_view class_name);

}  // namespace game
