/*
 * Registers the renderer's fields under their names and resolves its first material, without
 * looking further down the list when that one is gone.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/registry.h"

namespace engine {

Material* MeshRenderer::material() const {
    return materials.empty() ? nullptr : materials[0].get();
}

REGISTER_CLASS(MeshRenderer, "MeshRenderer") {
    b.field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::materials)
        .field("emission", &MeshRenderer::emission)
        .field("opacity", &MeshRenderer::opacity);
}

}  // namespace engine
