// The sky chooser: restores the sky the player chose (stored by material name under
// "SelectedSkybox") when its object starts, and changes and stores it from a button. A name
// that no longer resolves to a sky falls back to `defaultSkybox` at start with a warning.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace game {

class SkyboxChange : public engine::Behaviour {
public:
    static constexpr const char* SkyboxPreferenceKey = "SelectedSkybox";

    engine::Ref<engine::Material> defaultSkybox;

    void start() override;
    void ChangeSkybox(std::string name);

private:
    void set_sky(engine::Material& sky);
};

}  // namespace game
