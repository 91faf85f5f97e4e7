/*
 * Stores named meshes behind shared pointers and counts changes, so a drawing backend can compare
 * revisions to notice them. The constructor goes through add() too, so the revision is already 6
 * once the primitives are in.
 */
#include "engine/render/mesh.h"

#include "engine/render/mesh_shapes.h"

namespace engine {

std::size_t MeshData::triangle_count() const {
    std::size_t n = 0;
    for (const auto& s : submeshes) n += s.size() / 3;
    return n;
}

MeshLibrary::MeshLibrary(Engine&) {
    add("cube", std::make_shared<MeshData>(shapes::box({1, 1, 1})));
    add("plane", std::make_shared<MeshData>(shapes::plane(10, 10)));
    add("quad", std::make_shared<MeshData>(shapes::quad(1, 1)));
    add("cylinder", std::make_shared<MeshData>(shapes::cylinder(0.5f, 2, 16)));
    add("sphere", std::make_shared<MeshData>(shapes::sphere(0.5f, 12, 16)));
    add("capsule", std::make_shared<MeshData>(shapes::capsule(0.5f, 2, 12)));
}

void MeshLibrary::add(std::string name, std::shared_ptr<const MeshData> mesh) {
    meshes_[std::move(name)] = std::move(mesh);
    ++revision_;
}

void MeshLibrary::remove(std::string_view name) {
    // Removing an unknown name leaves the revision alone and so triggers no needless refresh.
    if (auto it = meshes_.find(name); it != meshes_.end()) {
        meshes_.erase(it);
        ++revision_;
    }
}

// The raw pointer lasts only while some owner holds the mesh; replacing or removing the name can
// end it, so use find_shared to keep one.
const MeshData* MeshLibrary::find(std::string_view name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const MeshData> MeshLibrary::find_shared(std::string_view name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace engine
