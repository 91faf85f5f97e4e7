// Meshes the renderer draws: flat-shaded triangle lists on the CPU, named, held by the MeshLibrary
// system. A MeshRenderer names its mesh; the library answers that name with geometry. Primitives
// ("cube", "sphere", "plane", "quad", "cylinder", "capsule") are always there; a scene builder adds
// the meshes it generates from content (roads, buildings, buses) under names of its own before its
// renderers are first drawn. A mesh is immutable once added: the drawing backend uploads it once
// and keeps it until the name is replaced or removed, so nothing is rebuilt during a frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Color color;         // vertex colour, multiplied by the material's colour
    float u = 0, v = 0;  // texture coordinates, for the material's main texture
};

// One sub-mesh per material of the renderer (sub-mesh i draws with materials[i]; a renderer with
// fewer materials draws the rest with its last one).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<std::uint32_t>> submeshes = {{}};  // triangle index lists

    std::size_t triangle_count() const;
};

class MeshLibrary final : public EngineSystem {
public:
    explicit MeshLibrary(Engine& engine);

    // Adds or replaces the mesh of that name; `revision()` grows so backends re-upload it.
    void add(std::string name, std::shared_ptr<const MeshData> mesh);
    void remove(std::string_view name);
    // The mesh of that name, nullptr when there is none (the renderer then draws nothing for it
    // and logs the name once).
    const MeshData* find(std::string_view name) const;
    std::shared_ptr<const MeshData> find_shared(std::string_view name) const;
    std::uint64_t revision() const { return revision_; }

private:
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> meshes_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
