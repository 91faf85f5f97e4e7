/*
 * Matches presets to a component by class name and writes them in list order, so the last of
 * several for one field wins.
 */
#include "game/ads/ad_presets.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace game {

bool takes_field_presets(std::string_view class_name) {
    return class_name == "AdsController" || class_name == "AdmobManager" ||
           class_name == "Testingads";
}

void apply_field_presets(engine::Component& component, std::string_view class_name) {
    // The dot keeps longer class names from matching; "AdsController.DebugMode" then leaves
    // "DebugMode" to resolve.
    std::string prefix = std::string(class_name) + ".";
    for (const FieldPreset& p : ad_field_presets.get()) {
        if (!p.field.starts_with(prefix)) continue;
        std::string error;
        engine::FieldRef f = engine::resolve_field(component, p.field.substr(prefix.size()), error);
        if (f) error = f.assign(p.value);
        if (!error.empty()) engine::log_warning("preset " + p.field + ": " + error);
    }
}

}  // namespace game
