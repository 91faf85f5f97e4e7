// Makers shared by the render tests: a material and a mesh renderer's object in one line each.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace render_test {

inline engine::Material& material(engine::Engine& e, engine::Color color, bool emission = false) {
    auto& m = e.create_object("Material").add_component<engine::Material>();
    m.color = color;
    if (emission) m.enable_keyword("_EMISSION");
    return m;
}

// A renderer of `mesh` with `m`, its object at `at` scaled by `size`.
inline engine::GameObject& cube(engine::Engine& e, engine::Vec3 at, engine::Material& m,
                                engine::Vec3 size = {1, 1, 1}, const std::string& mesh = "cube") {
    engine::GameObject& o = e.create_object("Cube");
    o.transform().set_local_position(at);
    o.transform().set_local_scale(size);
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = mesh;
    r.materials = {&m};
    return o;
}

}  // namespace render_test
