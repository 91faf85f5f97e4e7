/*
 * Keeps the chosen sky as a material name in the store and resolves it through the engine's
 * resources, both at start and on a change. Either way set_sky() puts the material into the
 * renderer's settings.
 */
#include "game/world/SkyboxChange.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/resources.h"

namespace game {

void SkyboxChange::start() {
    engine::Store& store = engine().store();
    if (store.has(SkyboxPreferenceKey)) {
        std::string name = store.get_string(SkyboxPreferenceKey, "");
        if (engine::Material* sky = engine().system<engine::Resources>().load_material(name)) {
            set_sky(*sky);
            return;
        }
        // The stored name is kept, so the next start tries it again.
        engine::log_warning("Selected skybox material not found. Reverting to default skybox.");
    }
    // Reached with no stored choice or an unresolved one; `defaultSkybox` has to be set for both.
    set_sky(*defaultSkybox);
}

void SkyboxChange::ChangeSkybox(std::string name) {
    engine::Store& store = engine().store();
    // Stored before the lookup: a name that doesn't resolve leaves the present sky showing but
    // still replaces the stored choice.
    store.set_string(SkyboxPreferenceKey, name);
    store.flush();
    if (engine::Material* sky = engine().system<engine::Resources>().load_material(name))
        set_sky(*sky);
    else
        engine::log_warning("Selected skybox material not found.");
}

void SkyboxChange::set_sky(engine::Material& sky) {
    engine().system<engine::Renderer>().settings().skybox = &sky;
}

REGISTER_CLASS(SkyboxChange, "SkyboxChange") {
    b.field("defaultSkybox", &SkyboxChange::defaultSkybox);
    b.command("ChangeSkybox", &SkyboxChange::ChangeSkybox);
}

}  // namespace game
