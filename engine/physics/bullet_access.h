// Internal header of engine/physics: the Bullet objects behind the components, for engine/physics
// itself and for kits that build on Bullet directly (the raycast vehicle). Game code must not
// include it; everything here may change with the physics implementation.
//
// Collision groups (filtering is symmetric: a pair is tested when each one's group is in the
// other's mask): dynamic bodies meet everything; kinematic bodies meet dynamic bodies and
// triggers; static solids meet dynamic bodies and triggers that move with a body; static
// triggers meet dynamic and kinematic bodies; queries (rays) meet solids only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "BulletDynamics/Vehicle/btVehicleRaycaster.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 to_vec3(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quat to_quat(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

namespace physics_detail {

enum Group : int {
    kDynamic = 1 << 0,
    kKinematic = 1 << 1,
    kStatic = 1 << 2,
    kTriggerStatic = 1 << 3,
    kTriggerMoving = 1 << 4,
    kQuery = 1 << 5,
};
inline constexpr int kSolidGroups = kDynamic | kKinematic | kStatic;
int mask_of(int group);

// What a Bullet object's user index says its user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2, kStaticBatchObject = 3 };

struct BodySlot;
struct WorldImpl;

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t id = 0;  // join order; a collider that leaves and joins again gets a new one
    std::shared_ptr<btCollisionShape> shape;  // a mesh's is shared with its other colliders
    bool shape_dirty = true;
    bool resolved = false;  // placed in the world as body child or own object
    bool was_trigger = false;
    bool mesh_warned = false;
    BodySlot* body = nullptr;  // the body it moves with
    int child_index = -1;      // solid on a body or batched: its index in that compound shape
    bool batched = false;      // a child of the static batch
    bool moves = false;        // a static solid whose object moved: it has an object of its own
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    btTransform local;   // trigger on a body: its pose in the body's Bullet frame
    Vec3 seen_position;  // static: the object's pose when last given to Bullet
    Quat seen_rotation;
};

// What each step checks of every collider, kept contiguous: whether it was destroyed and, for a
// static one, whether its object moved.
struct ColliderWatch {
    const Lifetime* life;
    ColliderSlot* slot;
    const Transform* transform;  // static colliders only
    Vec3 position;
    Quat rotation;
    // The transform's pose version when the pose above was read; none yet at first.
    std::uint64_t version = UINT64_MAX;
};

struct AttachedAction {
    btActionInterface* action;
    std::function<void()> detached;
};

struct BodySlot {
    WorldImpl* world = nullptr;
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> solids;  // the compound's children, in order
    bool compound_dirty = true;
    bool in_bullet = false;
    // Settings as last given to Bullet.
    bool kinematic = false;
    float mass = 0;
    bool gravity = true;
    Vec3 center_of_mass;
    // Poses of the object (not of the centre of mass) after the last two steps.
    Vec3 previous_position, current_position;
    Quat previous_rotation, current_rotation;
    // What the transform read back after the world last wrote it; a difference is the game's.
    Vec3 written_position;
    Quat written_rotation;
    bool has_target = false;
    btTransform target;
    std::vector<AttachedAction> actions;
};

// The static solids that are not meshes (buildings, posts, parked cars) as the children of one
// compound object, in join order: the broadphase and Bullet's passes over every object see one
// object however many there are. Rebuilt when one joins, leaves or changes; one whose object
// moves leaves it for an object of its own.
struct StaticBatch {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::vector<ColliderSlot*> children;  // by child index
    bool dirty = false;
    // Shapes of batched colliders that left, which the compound points at until rebuilt.
    std::vector<std::shared_ptr<btCollisionShape>> retired;
};

// A mesh's built shape at one scale, kept while the mesh lives (a level loaded again with the
// same mesh finds its tree built); dropped at the first step after the mesh is gone.
struct BuiltMesh {
    std::weak_ptr<const TriangleMesh> mesh;
    Vec3 scale;
    std::shared_ptr<btCollisionShape> shape;
};

struct PairKey {
    std::uint64_t a = 0, b = 0;
    auto operator<=>(const PairKey&) const = default;
};

struct WorldImpl {
    explicit WorldImpl(Engine& engine);
    ~WorldImpl();

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<BodySlot>> bodies;         // join order
    std::vector<std::unique_ptr<ColliderSlot>> colliders;  // join order
    std::uint64_t next_id = 1;
    bool dirty = false;
    std::uint64_t steps = 0;
    std::uint64_t version = 0;  // PhysicsWorld::version()
    Vec3 gravity{0, -9.81f, 0};
    std::vector<ColliderWatch> watch;   // one per collider, rebuilt when membership changes
    std::vector<ColliderSlot*> riders;  // triggers that move with a body
    std::vector<BuiltMesh> built_meshes;
    StaticBatch batch;
    bool watch_dirty = true;
    std::vector<PairKey> overlaps;  // {trigger, other}, sorted
    std::vector<PairKey> touches;   // {first, second} in join order, sorted
    // Scratch of each contact dispatch, kept so that a steady step allocates nothing.
    struct ContactNote {
        ContactKind kind;
        Ref<Collider> first, second;
    };
    std::vector<PairKey> now_overlapping, now_touching, diff;
    std::vector<ContactNote> notes;
    std::vector<Collider*> dead;
    std::map<int, std::function<void(const ContactEvent&)>> listeners;
    int next_listener = 1;

    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void attach_action(Rigidbody& rb, btActionInterface* action, std::function<void()> detached);
    void detach_action(btActionInterface* action);

    // Places colliders whose body, shape or trigger flag changed; rebuilds compound shapes.
    void resolve();
    void step();
    void render();
    float interpolation_alpha() const;

    // The object's pose <-> the Bullet frame of the body (shifted to the centre of mass).
    static btTransform body_frame(Vec3 position, Quat rotation, Vec3 center_of_mass);
    static void object_pose(const btTransform& frame, Vec3 center_of_mass, Vec3& position,
                            Quat& rotation);
    static btTransform collider_pose(const Collider& c);

    // The collider's shape at its object's world scale; a mesh's from built_meshes when there.
    std::shared_ptr<btCollisionShape> shape_of(const Collider& c);

    void place(BodySlot& b, Vec3 position, Quat rotation);
    void write_transform(BodySlot& b, Vec3 position, Quat rotation);
    ColliderSlot* collider_of(const btCollisionObject* object, int child_index) const;
    static BodySlot* slot(const Rigidbody& rb) { return rb.slot_; }
    static ColliderSlot* slot(const Collider& c) { return c.slot_; }
    ColliderSlot* slot_of(std::uint64_t id) const;

private:
    void rebuild_compound(BodySlot& b);
    void apply_settings(BodySlot& b);
    void make_own_object(ColliderSlot& c);
    void rebuild_batch();
    void purge_pairs(std::uint64_t id);
    void rebuild_watch();
    BodySlot* owner_of(const Collider& c) const;
    void sync_before_step();
    void sync_after_step();
    void dispatch_contacts();
    void send(ContactKind kind, Collider& self, Collider& other);
};

}  // namespace physics_detail

// --- for kits that build on Bullet

inline btDiscreteDynamicsWorld& bullet_world(PhysicsWorld& world) {
    return *world.impl().world;
}
// The Bullet body of a Rigidbody in the world, or nullptr.
btRigidBody* bullet_body(const Rigidbody& rb);
// Steps `action` with the world while `rb` stays in it. When the body leaves, the world removes
// the action and calls `detached` (the action's owner then drops its pointers).
void attach_bullet_action(Rigidbody& rb, btActionInterface* action, std::function<void()> detached);
// Removes an attached action without calling its `detached`.
void detach_bullet_action(PhysicsWorld& world, btActionInterface* action);

// A vehicle raycaster that sees solid colliders only and never its own chassis.
class SolidRaycaster final : public btVehicleRaycaster {
public:
    SolidRaycaster(btCollisionWorld& world, const btCollisionObject* ignore)
        : world_(world), ignore_(ignore) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject* ignore_;
};

}  // namespace engine
