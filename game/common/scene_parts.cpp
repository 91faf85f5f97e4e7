/*
 * Small helpers that create and equip scene objects, merge scenery blocks into one collision mesh,
 * and answer questions about per-bus objects. The makers return references to what they created,
 * so a builder can go on adjusting it; glowing_glass is itself composed of make and draw.
 */
#include "game/common/scene_parts.h"

#include <utility>

#include "engine/anim/animator.h"
#include "engine/render/light_glow.h"

namespace game::parts {

std::string indexed(std::string_view field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

engine::GameObject& make(engine::Engine& e, std::string name, engine::GameObject* parent,
                         engine::Vec3 at, engine::Quat rotation) {
    // The position and rotation are local, so with a parent they are measured from it.
    engine::GameObject& o = e.create_object(std::move(name), parent);
    o.transform().set_local_position(at);
    o.transform().set_local_rotation(rotation);
    return o;
}

engine::MeshRenderer& draw(engine::GameObject& o, std::string mesh,
                           engine::Ref<engine::Material> m) {
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    // Replaces the whole material list with this single one.
    r.materials = {m};
    return r;
}

engine::BoxCollider& box(engine::GameObject& o, engine::Vec3 size, engine::Vec3 center,
                         bool trigger) {
    auto& c = o.add_component<engine::BoxCollider>();
    c.set_size(size);
    c.set_center(center);
    c.set_trigger(trigger);
    return c;
}

// Each block adds 8 shared corners and 12 triangles (36 indices); an empty list gives an empty
// mesh, not null.
std::shared_ptr<const engine::TriangleMesh> block_mesh(const std::vector<Block>& solids) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    // Corner k has x from bit 0, y from bit 1, z from bit 2; each face's corners run
    // counter-clockwise seen from outside.
    static constexpr std::uint32_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const Block& b : solids) {
        // Taken before the corners are added, this shifts the face table to the current block: 0
        // for the first, 8 for the second.
        auto first = std::uint32_t(mesh->vertices.size());
        engine::Vec3 half = b.size / 2;
        // For example k = 5 has bits 0 and 2 set, giving the corner at +x, -y, +z.
        for (int k = 0; k < 8; ++k)
            mesh->vertices.push_back(b.centre + engine::Vec3{k & 1 ? half.x : -half.x,
                                                             k & 2 ? half.y : -half.y,
                                                             k & 4 ? half.z : -half.z});
        // Each face splits into corners 0-1-2 and 0-2-3, which keeps its winding: {0, 2, 6, 4}
        // becomes 0, 2, 6 and 0, 6, 4. Reordering a row could turn its triangles inward.
        for (const auto& f : kFaces)
            for (int i : {0, 1, 2, 0, 2, 3}) mesh->indices.push_back(first + f[i]);
    }
    return mesh;
}

void glowing_glass(engine::Engine& e, engine::GameObject& lamp, engine::Light& light,
                   engine::Ref<engine::Material> m, float full_intensity, engine::Vec3 at,
                   engine::Vec3 size) {
    engine::GameObject& pane = make(e, "Glass", &lamp, at);
    // The size is applied to the pane alone, so the lamp object and its other children keep their
    // scale.
    pane.transform().set_local_scale(size);
    auto& glow = lamp.add_component<engine::LightGlow>();
    glow.light = &light;
    glow.glass = &draw(pane, "cube", std::move(m));
    glow.full_intensity = full_intensity;
    glow.unlit = 0.1f;
}

namespace {

// A negative index, one past the end and an empty reference all come back as null, so callers need
// a single test.
engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& per_bus, int index) {
    if (index < 0 || std::size_t(index) >= per_bus.size()) return nullptr;
    return per_bus[std::size_t(index)].get();
}

}  // namespace

bool shown_on_bus(const std::vector<engine::Ref<engine::GameObject>>& per_bus, int index) {
    engine::GameObject* o = entry(per_bus, index);
    return o && o->active_self();
}

bool animating_on_bus(const std::vector<engine::Ref<engine::GameObject>>& per_bus, int index) {
    engine::GameObject* o = entry(per_bus, index);
    // An entry without an animator counts as not animating, the same as a missing entry.
    auto* animator = o ? o->get_component<engine::Animator>() : nullptr;
    return animator && animator->enabled();
}

}  // namespace game::parts
