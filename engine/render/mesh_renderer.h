// A mesh renderer: draws a mesh on its object with a list of materials, one per sub-mesh. The
// mesh is named: a primitive ("cube", "sphere", "plane", "quad", "cylinder", "capsule") or a mesh
// of the game's content. Disabling the behaviour hides the mesh. `emission` says how strongly its
// emissive materials glow on this renderer: 1 shows their colour as it is, 0 lights them as a plain
// surface (a lamp switched off), between the two they blend. `opacity` scales how much of a
// see-through material (colour alpha below 1) shows on this renderer, so copies of one effect can
// fade on their own while they still draw in one call.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer final : public Behaviour {
public:
    std::string mesh = "cube";
    std::vector<Ref<Material>> materials;
    float emission = 1;
    float opacity = 1;
    // Whether it casts a shadow (ground that only receives, such as a terrain lit from above,
    // need not be drawn into the shadow map).
    bool cast_shadows = true;
    // Whether point and spot lights shade it (the sun and the ambient always do). An effect no
    // lamp visibly lights, such as a rain sheet, switches it off and skips the shader's light
    // loop.
    bool local_lights = true;

    // The first material, or nullptr when there is none or it is gone. Shared, not copied: a
    // change to it shows on every renderer that uses it.
    Material* material() const;
};

}  // namespace engine
