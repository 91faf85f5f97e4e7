// The physics world: Bullet behind the engine's Rigidbody and Collider components. One per engine,
// an EngineSystem made on first use (`engine.system<engine::PhysicsWorld>()`; components do it
// when they join). Depends on engine/core and Bullet (libbullet-dev); nothing in kit/ or game/.
//
// Each fixed step (fixed_step(), called by the frame loop after every behaviour's fixed_update):
//  1. components destroyed since the last step leave the world; bodies and colliders added,
//     removed or reshaped are resolved (which body each collider moves with);
//  2. settings and poses go to Bullet: kinematic and mass changes, transforms the game wrote
//     directly, kinematic targets (move_to), static colliders whose object moved;
//  3. Bullet steps exactly 0.02 s in one substep (stepSimulation(0.02, 0)): deterministic, the
//     same inputs give the same poses bit for bit;
//  4. linear and angular drag: v *= 1 / (1 + drag * 0.02);
//  5. poses go back to the transforms of bodies without interpolation;
//  6. contacts are dispatched (lifecycle rule 6 of engine.h), in this order: trigger exits, trigger
//     enters, collision enters; within each kind by the colliders' join order. trigger_enter goes
//     once when an overlap begins, trigger_exit when it ends; a trigger that was destroyed or
//     disabled meanwhile sends neither and cannot fire again; each pair of trigger and collider is
//     tracked on its own, so overlapping volumes enter and exit independently. collision_enter
//     goes when two solid colliders start touching. Each event goes to the behaviours of both
//     objects involved (and, for a collider on a child of a body, to the body's object too), with
//     the other collider, its object and that object's tag. Two triggers never report each other;
//     kinematic and static colliders report triggers but do not hit each other.
// render() writes the interpolated pose of bodies with interpolation on.
//
// Static solid colliders other than meshes are the children of one compound Bullet object,
// rebuilt when one joins, leaves or changes shape; one whose object moves takes an object of
// its own from then on. The broadphase and Bullet's passes over all objects then cost the same
// for a city of hundreds of buildings as for a few.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WorldImpl;
}

// What a contact listener hears: for triggers `first` is the trigger volume and `second` the
// collider in it; for collisions the two colliders in join order. Valid during the call only.
struct ContactEvent {
    ContactKind kind;
    Collider* first = nullptr;
    Collider* second = nullptr;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    static constexpr float kStepSeconds = 0.02f;

    // Physics steps taken so far.
    std::uint64_t step_count() const;
    // Moves on whenever what a ray meets may have changed: at each step, when a body or a
    // collider joins or leaves, when a collider's shape changes and when a body is placed. The
    // same ray in the same version meets the same thing.
    std::uint64_t version() const;

    // The nearest solid collider on the segment from `from` to `to` (triggers are not hit).
    bool raycast(Vec3 from, Vec3 to, RaycastHit* hit = nullptr);
    // World-space bounds of a collider in the world; false when it is not in it.
    bool bounds(const Collider& collider, Vec3& min, Vec3& max);

    // Hears every contact the world dispatches, before the behaviours do (tools, tests, the
    // scenario runner). Returns an id for remove_contact_listener.
    int add_contact_listener(std::function<void(const ContactEvent&)> listener);
    void remove_contact_listener(int id);

    void fixed_step() override;
    void render() override;

    // For engine/physics and the kits that build on Bullet (bullet_access.h).
    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
