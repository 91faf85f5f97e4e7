/*
 * Turns the local sizes of colliders into Bullet shapes and tells the physics world when they
 * change. Enabling a collider gives it a slot in the world, and disabling takes the slot away. The
 * size setters store their value and end in shape_changed(), which only marks the slot and the
 * world dirty; the world calls make_shape() later, when it resolves its colliders, with a world
 * scale made non-negative. Mesh shapes carry their own scaled copy of the triangles, because
 * Bullet reads that data for as long as the shape lives.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/bullet_access.h"

namespace engine {

namespace {

// A triangle-mesh shape that owns its vertex data (scaled copy) and the index interface.
struct MeshData {
    std::vector<float> vertices;
    std::vector<int> indices;
    // Holds raw pointers into the two vectors above, so neither may change size once it is filled.
    btTriangleIndexVertexArray array;

    MeshData(const TriangleMesh& mesh, Vec3 scale) {
        vertices.reserve(mesh.vertices.size() * 3);
        for (Vec3 v : mesh.vertices) {
            vertices.push_back(v.x * scale.x);
            vertices.push_back(v.y * scale.y);
            vertices.push_back(v.z * scale.z);
        }
        indices.assign(mesh.indices.begin(), mesh.indices.end());
        // Must come last: indexed() takes the data pointers and counts of the finished vectors.
        array.addIndexedMesh(indexed(), PHY_INTEGER);
    }

    btIndexedMesh indexed() {
        btIndexedMesh m;
        m.m_numTriangles = int(indices.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = int(vertices.size() / 3);
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        m.m_vertexStride = 3 * sizeof(float);
        m.m_vertexType = PHY_FLOAT;
        return m;
    }
};

// Base classes are built in order: the data exists before the BVH is built over it.
class OwnedMeshShape final : private MeshData, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(const TriangleMesh& mesh, Vec3 scale)
        : MeshData(mesh, scale), btBvhTriangleMeshShape(&array, true) {}
};

// Zero, negative and NaN values all fail v > 0 and become the fallback.
float positive(float v, float fallback) {
    return v > 0 ? v : fallback;
}

}  // namespace

// ------------------------------------------------------------------ Collider

void Collider::on_enable() {
    engine().system<PhysicsWorld>().impl().add_collider(*this);
}

void Collider::on_disable() {
    // Does nothing when there is no physics world to leave.
    if (auto* world = engine().find_system<PhysicsWorld>()) world->impl().remove_collider(*this);
}

void Collider::set_trigger(bool trigger) {
    // An unchanged flag costs nothing, whereas the size setters ask for a rebuild even when the
    // value is the same.
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shape_changed();
}

void Collider::set_center(Vec3 center) {
    center_ = center;
    shape_changed();
}

// The body is filled in by the world's resolve(), so a collider that has just been added reads as
// having none until then.
Rigidbody* Collider::attached_rigidbody() const {
    return slot_ && slot_->body ? slot_->body->rb : nullptr;
}

void Collider::shape_changed() {
    // Without a slot there is nothing to mark: the shape is built from the current values after
    // the collider joins.
    if (!slot_) return;
    slot_->shape_dirty = true;
    physics_detail::WorldImpl& world = engine().system<PhysicsWorld>().impl();
    world.dirty = true;
    ++world.version;
}

// ------------------------------------------------------------------ shapes

void BoxCollider::set_size(Vec3 size) {
    size_ = size;
    shape_changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(Vec3 s) const {
    // Bullet takes half extents. A size of {4, 0.02, 2} at scale 1 gives {2, 0.01, 1}, and the
    // margin below drops from 0.04 to 0.01.
    Vec3 half = scale(size_, s) * 0.5f;
    half = {positive(half.x, 0.005f), positive(half.y, 0.005f), positive(half.z, 0.005f)};
    auto shape = std::make_unique<btBoxShape>(to_bt(half));
    // Bullet keeps the box's outer size; the margin must fit inside thin boxes.
    shape->setMargin(std::min({0.04f, half.x, half.y, half.z}));
    return shape;
}

void SphereCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(Vec3 s) const {
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale {1, 3, 2} gives
    // 1.5.
    float r = radius_ * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(positive(r, 0.005f));
}

void CapsuleCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    height_ = height;
    shape_changed();
}

void CapsuleCollider::set_direction(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shape_changed();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(Vec3 s) const {
    float along = direction_ == 0 ? s.x : direction_ == 1 ? s.y : s.z;
    float across = direction_ == 0   ? std::max(s.y, s.z)
                   : direction_ == 1 ? std::max(s.x, s.z)
                                     : std::max(s.x, s.y);
    float r = positive(radius_ * across, 0.005f);
    // Bullet's capsule height leaves out the caps. Radius 0.5 and height 2 at scale 1 give a
    // cylinder of 1; a height below two radii gives 0, which is a sphere.
    float cylinder = std::max(0.0f, height_ * along - 2 * r);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

std::shared_ptr<TriangleMesh> make_grid_mesh(float size_x, float size_z, int cells_x, int cells_z,
                                             float (*height)(float x, float z)) {
    // At least one cell each way, since the counts are divisors below.
    cells_x = std::max(cells_x, 1);
    cells_z = std::max(cells_z, 1);
    auto mesh = std::make_shared<TriangleMesh>();
    for (int j = 0; j <= cells_z; ++j)
        for (int i = 0; i <= cells_x; ++i) {
            float x = -size_x / 2 + size_x * float(i) / float(cells_x);
            float z = -size_z / 2 + size_z * float(j) / float(cells_z);
            mesh->vertices.push_back({x, height ? height(x, z) : 0.0f, z});
        }
    // Vertices lie row by row with cells_x + 1 in a row: for cells_x = 2, at(1, 1) is 4.
    auto at = [&](int i, int j) { return std::uint32_t(j * (cells_x + 1) + i); };
    for (int j = 0; j < cells_z; ++j)
        for (int i = 0; i < cells_x; ++i) {
            // Counter-clockwise seen from above (+y).
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return mesh;
}

void MeshCollider::set_mesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    shape_changed();
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(Vec3 s) const {
    if (!mesh_ || mesh_->indices.size() < 3) {
        log_warning("physics: " + describe() + " has no triangles; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    // The shape copies the triangles and does not hold the mesh, so the world can still see the
    // mesh expire.
    return std::make_unique<OwnedMeshShape>(*mesh_, s);
}

// ------------------------------------------------------------------ registry

void BoxCollider::bind(ClassBuilder<BoxCollider>& b) {
    bind_common(b);
}
void SphereCollider::bind(ClassBuilder<SphereCollider>& b) {
    bind_common(b);
}
void CapsuleCollider::bind(ClassBuilder<CapsuleCollider>& b) {
    bind_common(b);
}
void MeshCollider::bind(ClassBuilder<MeshCollider>& b) {
    bind_common(b);
}

REGISTER_CLASS(BoxCollider, "BoxCollider") {
    BoxCollider::bind(b);
}
REGISTER_CLASS(SphereCollider, "SphereCollider") {
    SphereCollider::bind(b);
}
REGISTER_CLASS(CapsuleCollider, "CapsuleCollider") {
    CapsuleCollider::bind(b);
}
REGISTER_CLASS(MeshCollider, "MeshCollider") {
    MeshCollider::bind(b);
}

}  // namespace engine
