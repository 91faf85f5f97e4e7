// The season's sky: two authored skies the player switches between with two buttons; the choice
// is stored by name under "currentSkyboxName" and applied again, a tenth of a second after the
// scene starts (after the level has set its own sky), on the next visit.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace game {

class SkyboxManager : public engine::Behaviour {
public:
    engine::Ref<engine::Material> newSkyboxMaterial, newSkyboxMaterial1;
    engine::Ref<SkyboxManager> skyboxManager;
    std::string currenntSkyboxName;

    void start() override;
    void WinterSkyboxChange();
    void SummerSkyboxChange();

private:
    engine::Sequence restore_first_sky();
    engine::Sequence restore_second_sky();
    void choose(engine::Material& sky);
};

}  // namespace game
