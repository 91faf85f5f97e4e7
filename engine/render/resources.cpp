/*
 * Maps names to material handles; an entry whose handle has died stays in the map, but counts as
 * free when adding and as missing when loading.
 */
#include "engine/render/resources.h"

#include "engine/core/log.h"

namespace engine {

void Resources::add_material(Material& material) {
    if (material.name.empty()) {
        log_error("render: " + material.describe() + " has no name and cannot be a resource");
        return;
    }
    // A new name gets an empty handle here, which the check below treats as free. Adding the same
    // material again also passes.
    Ref<Material>& slot = materials_[material.name];
    if (slot && slot.get() != &material) {
        log_error("render: a resource material named '" + material.name + "' exists already (" +
                  slot->describe() + "); " + material.describe() + " is not added");
        return;
    }
    slot = &material;
}

Material* Resources::load_material(std::string_view name) {
    auto it = materials_.find(name);
    if (it != materials_.end() && it->second) return it->second.get();
    log_warning("render: no resource material named '" + std::string(name) + "'");
    return nullptr;
}

}  // namespace engine
