// Colliders: the shapes the physics world simulates and tests for contacts. A collider belongs to
// the nearest Rigidbody on its object or an ancestor and moves with it; without one it is static
// (level geometry, trigger volumes). A trigger collider only reports overlaps (trigger_enter and
// trigger_exit); a solid one blocks and reports hits (collision_enter). All registered classes
// answer to "Collider" as well, so `expect enabled <obj> Collider` finds any of them.
//
// Contracts:
// - A collider takes part while it is enabled and its object is active in the hierarchy; a
//   disabled or destroyed one is out of the world at once, and no exit is ever sent for it.
// - Shape, centre and trigger changes take effect at the next physics step. Sizes are in the
//   object's local units and scaled by its world scale when the collider joins the world (a later
//   scale change needs a disable and enable).
// - The collider's pose relative to its body is read when it joins the body; moving a collider's
//   child object relative to its body afterwards is not followed. A static collider whose object
//   moves (an animated barrier) is moved with it before each step. Static solids other than
//   meshes share one Bullet object (physics_world.h): that changes nothing they do.
// - MeshCollider is always static: on a child of a body it stays where it was put (logged once).
//   Colliders given the same mesh at the same world scale share one built shape, and the world
//   keeps it while anything holds the mesh: a level that gives the mesh it kept to a new collider
//   finds the tree built. A mesh must not change once a collider has it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
struct WorldImpl;
}  // namespace physics_detail

class Collider : public Behaviour {
public:
    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    // Offset of the shape's centre from the object's origin, in local units.
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);
    // The body this collider moves with, or nullptr (static, or not in the world).
    Rigidbody* attached_rigidbody() const;
    // In the physics world now (enabled, on an active object, not destroyed).
    bool in_simulation() const { return slot_ != nullptr; }

    void on_enable() override;
    void on_disable() override;

    // Registers what every collider class shares (the name "Collider"); called by each class's
    // REGISTER_CLASS. The shape and the trigger flag are set through the setters only.
    template <class T>
    static void bind_common(ClassBuilder<T>& b) {
        b.also("Collider");
    }

protected:
    Collider() = default;
    // The Bullet shape for this collider at world scale `scale`, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const = 0;
    virtual bool is_mesh() const { return false; }
    // Tells the world the shape must be rebuilt before the next step.
    void shape_changed();

private:
    friend struct physics_detail::WorldImpl;
    bool trigger_ = false;
    Vec3 center_{};
    physics_detail::ColliderSlot* slot_ = nullptr;
};

// An axis-aligned box in the object's frame; `size` is the full edge lengths.
class BoxCollider final : public Collider {
public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    static void bind(ClassBuilder<BoxCollider>& b);

protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    static void bind(ClassBuilder<SphereCollider>& b);

protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 x, 1 y, 2 z); `height` is the full length, caps included.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void set_radius(float radius);
    void set_height(float height);
    void set_direction(int axis);
    static void bind(ClassBuilder<CapsuleCollider>& b);

protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles in the object's frame, for terrain, roads and bridges. Shared between colliders.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
};

// A rectangular grid of `cells_x` × `cells_z` cells centred on the origin in the y = 0 plane,
// facing up; `height(x, z)` lifts each vertex (flat when empty).
std::shared_ptr<TriangleMesh> make_grid_mesh(float size_x, float size_z, int cells_x, int cells_z,
                                             float (*height)(float x, float z) = nullptr);

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<const TriangleMesh> mesh);
    static void bind(ClassBuilder<MeshCollider>& b);

protected:
    std::unique_ptr<btCollisionShape> make_shape(Vec3 scale) const override;
    bool is_mesh() const override { return true; }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
