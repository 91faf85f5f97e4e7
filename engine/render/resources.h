// Assets the game loads by name at run time (its resource folder). Only materials so far: the
// skies a player can choose are looked up by the name kept in the store. The scene or content that
// makes a material registers it here; the registry holds handles, so a material whose object is
// destroyed can no longer be loaded.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace engine {

class Resources final : public EngineSystem {
public:
    explicit Resources(Engine&) {}

    // Makes `material` loadable under its name. A material without a name, or a name that is
    // taken by a live material, is one log line and changes nothing.
    void add_material(Material& material);
    // The live material of that name; nullptr (after a log line) when there is none.
    Material* load_material(std::string_view name);

private:
    std::map<std::string, Ref<Material>, std::less<>> materials_;
};

}  // namespace engine
