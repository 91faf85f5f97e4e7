// The smallest makers every scene builder uses: objects named after the controller field they
// fill ("Levels[3]"), placed under a parent, drawn with a mesh of the library, boxed in a collider.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game::parts {

// Runs the part of a scene's build that follows `fields` of the content file `file`; an
// exception from it is thrown on as one that names both: "<file>: <fields>: <what>" (the engine
// then says it cannot build the scene).
template <class F>
void build_from(const std::filesystem::path& file, std::string_view fields, F&& part) {
    try {
        part();
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + std::string(fields) + ": " + e.what());
    }
}

// "Levels[3]": the name of an object that fills entry 3 of a controller field.
std::string indexed(std::string_view field, int index);

engine::GameObject& make(engine::Engine& e, std::string name, engine::GameObject* parent = nullptr,
                         engine::Vec3 at = {}, engine::Quat rotation = {});
engine::MeshRenderer& draw(engine::GameObject& o, std::string mesh,
                           engine::Ref<engine::Material> m);
engine::BoxCollider& box(engine::GameObject& o, engine::Vec3 size, engine::Vec3 center = {},
                         bool trigger = false);

// An upright block: its centre and size.
struct Block {
    engine::Vec3 centre, size;
};
// Many small solid blocks of the scenery (trunks, crowns, posts) as one triangle mesh, for one
// static mesh collider: one collision object however many blocks, which keeps the physics step
// as cheap as without them.
std::shared_ptr<const engine::TriangleMesh> block_mesh(const std::vector<Block>& solids);

// A lamp's glass pane at `at` under `lamp`, glowing from dim (0.1) to full as `light` goes from 0
// to `full_intensity`.
void glowing_glass(engine::Engine& e, engine::GameObject& lamp, engine::Light& light,
                   engine::Ref<engine::Material> m, float full_intensity, engine::Vec3 at,
                   engine::Vec3 size);

// For the driving screens' switches: whether entry `index` of a per-bus array is shown, and
// whether its animator runs; false for a missing entry.
bool shown_on_bus(const std::vector<engine::Ref<engine::GameObject>>& per_bus, int index);
bool animating_on_bus(const std::vector<engine::Ref<engine::GameObject>>& per_bus, int index);

}  // namespace game::parts
