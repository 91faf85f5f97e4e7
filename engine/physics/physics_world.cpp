// The physics world's step, pose hand-over and contact dispatch (see physics_world.h for the
// order and the contracts). Everything iterates vectors kept in join order, so a run is
// reproducible for the same inputs.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_access.h"

namespace engine {

namespace physics_detail {

namespace {

// Contact points closer than this count as touching for collision_enter; triggers need overlap.
constexpr btScalar kTouchDistance = 0.01f;

// The rotation is compared component by component, so q and -q count as different poses although
// they turn an object the same way.
bool same_pose(Vec3 p, Quat q, Vec3 p2, Quat q2) {
    return p == p2 && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

// Shapes are built from the absolute scale, while collider_pose() uses the signed one, so a
// mirrored object mirrors the centre offset but keeps positive sizes.
Vec3 abs_scale(Vec3 s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

}  // namespace

// Bullet tests a pair only when each side's mask holds the other's group, so a change to one row
// needs the matching change in the other: kStatic lists kTriggerMoving, and kTriggerMoving lists
// kStatic. Static solids are not tested against each other, against kinematic bodies or against
// static triggers, and triggers are not tested against triggers.
int mask_of(int group) {
    switch (group) {
        case kDynamic:
            return kDynamic | kKinematic | kStatic | kTriggerStatic | kTriggerMoving | kQuery;
        case kKinematic:
            return kDynamic | kTriggerStatic | kTriggerMoving | kQuery;
        case kStatic:
            return kDynamic | kTriggerMoving | kQuery;
        case kTriggerStatic:
            return kDynamic | kKinematic;
        case kTriggerMoving:
            return kDynamic | kKinematic | kStatic;
        default:
            return kSolidGroups;
    }
}

WorldImpl::WorldImpl(Engine& e) : engine(e) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to the four objects above, so they are built first and must
    // outlive it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    world->setGravity(to_bt(gravity));
    // Pairs are found once per step, tree against tree, not each time a proxy moves.
    broadphase->m_deferedcollide = true;
    // Static objects sleep and get their bounds updated only when they move (sync_before_step).
    world->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
    // Components leave (on_disable) before the engine drops its systems, so these lists are
    // normally empty; Bullet objects still listed go without touching their components.
    for (auto& b : bodies) {
        // Unlike remove_body(), this does not call the detached callbacks.
        for (auto& a : b->actions) world->removeAction(a.action);
        if (b->in_bullet) world->removeRigidBody(b->body.get());
    }
    for (auto& c : colliders)
        if (c->object) world->removeCollisionObject(c->object.get());
    if (batch.object) world->removeCollisionObject(batch.object.get());
}

// ------------------------------------------------------------------ poses

btTransform WorldImpl::body_frame(Vec3 position, Quat rotation, Vec3 center_of_mass) {
    // Bullet puts a body's origin at its centre of mass. Position {0, 1, 0}, no rotation and a
    // centre of mass of {0, -0.5, 0} give an origin of {0, 0.5, 0}. The offset is rotated but not
    // scaled.
    return btTransform(to_bt(rotation), to_bt(position + rotation * center_of_mass));
}

void WorldImpl::object_pose(const btTransform& frame, Vec3 center_of_mass, Vec3& position,
                            Quat& rotation) {
    // The inverse of body_frame(). The rotation comes first because it is needed to turn the
    // offset that is subtracted: the origin {0, 0.5, 0} of the example there gives {0, 1, 0}
    // again.
    rotation = to_quat(frame.getRotation()).normalized();
    position = to_vec3(frame.getOrigin()) - rotation * center_of_mass;
}

btTransform WorldImpl::collider_pose(const Collider& c) {
    const Transform& t = c.game_object().transform();
    Quat q = t.rotation();
    Vec3 p = t.position() + q * scale(t.lossy_scale(), c.center());
    return btTransform(to_bt(q), to_bt(p));
}

// Stores what the transform reads back, not what was passed in. sync_before_step() compares the
// two exactly, so a rounding difference would look like a write by the game and teleport the body.
void WorldImpl::write_transform(BodySlot& b, Vec3 position, Quat rotation) {
    Transform& t = b.rb->game_object().transform();
    t.set_pose(position, rotation);
    b.written_position = t.position();
    b.written_rotation = t.rotation();
}

// Teleports the body and keeps its velocities. Setting the previous and the current pose alike
// stops render() from blending across the jump, and a pending kinematic target is dropped so that
// it cannot undo the move.
void WorldImpl::place(BodySlot& b, Vec3 position, Quat rotation) {
    ++version;
    btTransform frame = body_frame(position, rotation, b.center_of_mass);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.body->activate(true);
    b.has_target = false;
    b.previous_position = b.current_position = position;
    b.previous_rotation = b.current_rotation = rotation;
    write_transform(b, position, rotation);
}

float WorldImpl::interpolation_alpha() const {
    // The frame loop's fixed-step accumulator is the scaled time past the last whole step.
    std::int64_t past = engine.time().scaled_ticks() % kFixedStepTicks;
    // The remainder as a share of one step: if a step were 20 ticks, 50 scaled ticks would leave
    // 10 and give 0.5.
    return float(double(past) / double(kFixedStepTicks));
}

// ------------------------------------------------------------------ membership

void WorldImpl::add_body(Rigidbody& rb) {
    auto slot = std::make_unique<BodySlot>();
    BodySlot& b = *slot;
    b.world = this;
    b.rb = &rb;
    b.id = next_id++;
    b.empty = std::make_unique<btEmptyShape>();
    // The mass and the empty shape are placeholders. The body enters Bullet's world only in
    // apply_settings(), which sets the real mass; the empty shape stays in use while the body has
    // no solids.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get());
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    // addRigidBody() would otherwise overwrite the body's gravity with the world's, and a body
    // with use_gravity_ off would fall.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = rb.game_object().transform();
    // Must be set before place(), which computes the Bullet frame from it.
    b.center_of_mass = rb.center_of_mass_;
    place(b, t.position(), t.rotation());
    b.body->setLinearVelocity(to_bt(rb.velocity_));
    b.body->setAngularVelocity(to_bt(rb.angular_velocity_));
    rb.slot_ = &b;
    bodies.push_back(std::move(slot));
    // Colliders already in the world may now belong to this body; resolve() looks up their owners
    // again.
    dirty = true;
    ++version;
}

void WorldImpl::remove_body(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    // The velocities go back to the component, so add_body() can restore them when the body joins
    // again.
    rb.velocity_ = to_vec3(b->body->getLinearVelocity());
    rb.angular_velocity_ = to_vec3(b->body->getAngularVelocity());
    // The list is taken out of the slot first, so a callback that calls detach_action() does not
    // change the list being walked.
    for (auto& a : std::exchange(b->actions, {})) {
        world->removeAction(a.action);
        if (a.detached) a.detached();
    }
    if (b->in_bullet) world->removeRigidBody(b->body.get());
    // Lets go of the body's colliders before its slot is freed, as their body pointers would
    // dangle. With resolved off, the next resolve() gives each one a new owner or makes it static.
    for (auto& c : colliders) {
        if (c->body != b) continue;
        if (c->object) world->removeCollisionObject(c->object.get());
        c->object.reset();
        c->body = nullptr;
        c->child_index = -1;
        c->resolved = false;
    }
    rb.slot_ = nullptr;
    std::erase_if(bodies, [b](const std::unique_ptr<BodySlot>& s) { return s.get() == b; });
    dirty = true;
    ++version;
    watch_dirty = true;
}

// Only creates the slot; resolve() finds the owner and builds the shape. Ids rise and new slots go
// to the back, so the list stays sorted by id, which the binary search in slot_of() needs.
void WorldImpl::add_collider(Collider& c) {
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->id = next_id++;
    c.slot_ = slot.get();
    colliders.push_back(std::move(slot));
    dirty = true;
    ++version;
    watch_dirty = true;
}

void WorldImpl::remove_collider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    // Forgetting the remembered pairs keeps dispatch_contacts() from seeing them as ended and
    // sending an exit.
    purge_pairs(s->id);
    if (s->object) world->removeCollisionObject(s->object.get());
    // Set only for a solid inside a body's compound. A trigger that rides on a body has an object
    // of its own, so removing it leaves the compound alone.
    BodySlot* body = s->object ? nullptr : s->body;
    c.slot_ = nullptr;
    // The slot owns the shape: take it out of its body's compound before it goes.
    auto owned = std::move(s->shape);
    if (s->batched) {
        // The batch's compound points at this shape until rebuild_batch() replaces it, so the
        // shape is parked instead of freed.
        batch.retired.push_back(std::move(owned));
        batch.dirty = true;
    }
    s->body = nullptr;
    std::erase_if(colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
    // Has to follow the erase, because rebuild_compound() gathers the solids from that list.
    if (body) rebuild_compound(*body);
    dirty = true;
    ++version;
    watch_dirty = true;
}

// The action is held by plain pointer, so the caller keeps it alive until it is detached or the
// body leaves; in the second case remove_body() calls `detached`. A refused action gets no such
// call.
void WorldImpl::attach_action(Rigidbody& rb, btActionInterface* action,
                              std::function<void()> detached) {
    if (!rb.slot_) {
        log_error("physics: " + rb.describe() + " is not in the world; the action is not attached");
        return;
    }
    rb.slot_->actions.push_back({action, std::move(detached)});
    world->addAction(action);
}

// The caller asked for this, so the detached callback is dropped without being called. An action
// that is not attached is ignored.
void WorldImpl::detach_action(btActionInterface* action) {
    for (auto& b : bodies) {
        auto it = std::find_if(b->actions.begin(), b->actions.end(),
                               [action](const AttachedAction& a) { return a.action == action; });
        if (it == b->actions.end()) continue;
        world->removeAction(action);
        b->actions.erase(it);
        return;
    }
}

// Erasing keeps the remaining keys in order, and the set differences in dispatch_contacts() rely
// on sorted lists.
void WorldImpl::purge_pairs(std::uint64_t id) {
    auto involves = [id](const PairKey& k) { return k.a == id || k.b == id; };
    std::erase_if(overlaps, involves);
    std::erase_if(touches, involves);
}

// ------------------------------------------------------------------ resolution

BodySlot* WorldImpl::owner_of(const Collider& c) const {
    // Starts at the collider's own object and goes up. Bodies without a slot are passed over, so
    // with the nearest Rigidbody out of the world, one further up takes the collider.
    for (const Transform* t = &c.game_object().transform(); t; t = t->parent())
        for (Rigidbody* rb : t->game_object().get_components<Rigidbody>())
            if (rb->slot_) return rb->slot_;
    return nullptr;
}

// Gives a collider a Bullet object of its own. This serves triggers, static meshes and static
// solids that were seen to move; c.body is set here only for triggers, as resolve() sends solids
// with a body to its compound.
void WorldImpl::make_own_object(ColliderSlot& c) {
    bool trigger = c.collider->is_trigger();
    int group = trigger ? (c.body ? kTriggerMoving : kTriggerStatic) : kStatic;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btTransform pose = collider_pose(*c.collider);
    if (c.body) {
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        const Transform& bt = c.body->rb->game_object().transform();
        // The trigger's pose in the body's frame. Multiplying the body's transform by it before
        // each step makes the trigger ride along.
        c.local = body_frame(bt.position(), bt.rotation(), c.body->center_of_mass).inverse() * pose;
        c.object->setIgnoreCollisionCheck(c.body->body.get(), true);
        // Bullet skips a pair when neither side is active. A riding trigger must stay awake to be
        // tested against sleeping bodies and static solids, while a static object can sleep and
        // leave that to the other side.
        c.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        c.object->setActivationState(ISLAND_SLEEPING);
    }
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(pose);
    const Transform& t = c.collider->game_object().transform();
    c.seen_position = t.position();
    c.seen_rotation = t.rotation();
    world->addCollisionObject(c.object.get(), group, mask_of(group));
    world->updateSingleAabb(c.object.get());
}

// Brings Bullet in line with the colliders and does nothing while the world is clean. A solid with
// a body goes into that body's compound, an unmoved static solid into the shared batch, and the
// rest get an object of their own. Step, raycast and bounds all call it, so queries see colliders
// that changed since the last step.
void WorldImpl::resolve() {
    if (!dirty) return;
    dirty = false;
    watch_dirty = true;
    std::vector<std::shared_ptr<btCollisionShape>> retired;  // compounds may still point at them
    for (auto& slot : colliders) {
        ColliderSlot& c = *slot;
        BodySlot* owner = owner_of(*c.collider);
        if (owner && c.collider->is_mesh()) {
            if (!c.mesh_warned)
                log_warning("physics: " + c.collider->describe() +
                            " is a MeshCollider under a Rigidbody; mesh colliders are static and "
                            "stay where they are");
            c.mesh_warned = true;
            owner = nullptr;
        }
        bool trigger = c.collider->is_trigger();
        // Nothing that decides the collider's place or shape has changed. Only owner, trigger flag
        // and shape are compared, so a move does not get past this line unless resolved was
        // cleared.
        if (c.resolved && owner == c.body && trigger == c.was_trigger && !c.shape_dirty) continue;
        if (c.object) world->removeCollisionObject(c.object.get());
        c.object.reset();
        // c.body is still the old owner here. A solid that goes from one body to another marks
        // both compounds: the old one here, the new one below.
        if (c.body && c.child_index >= 0) c.body->compound_dirty = true;
        if (c.batched) batch.dirty = true;
        c.batched = false;
        c.child_index = -1;
        // A change of owner alone keeps the built shape.
        if (c.shape_dirty || !c.shape) {
            retired.push_back(std::move(c.shape));
            c.shape = shape_of(*c.collider);
            c.shape_dirty = false;
        }
        c.resolved = true;
        c.was_trigger = trigger;
        c.body = owner;
        if (owner && !trigger) {
            owner->compound_dirty = true;
        } else if (!owner && !trigger && !c.collider->is_mesh() && !c.moves) {
            // Solids flagged as moving stay out, since every move would mean rebuilding the batch
            // for all its members.
            c.batched = true;
            batch.dirty = true;
        } else {
            make_own_object(c);
        }
    }
    // Rebuilding waits until all colliders are sorted, so several changes on one body cost one
    // rebuild.
    for (auto& b : bodies)
        if (b->compound_dirty) rebuild_compound(*b);
    if (batch.dirty) rebuild_batch();
}

void WorldImpl::rebuild_batch() {
    // The object leaves the world before the compound it uses is replaced.
    if (batch.object) world->removeCollisionObject(batch.object.get());
    batch.object.reset();
    batch.children.clear();
    for (auto& c : colliders)
        if (c->batched) batch.children.push_back(c.get());
    auto shape = std::make_unique<btCompoundShape>(true, int(batch.children.size()));
    for (std::size_t i = 0; i < batch.children.size(); ++i) {
        ColliderSlot& c = *batch.children[i];
        // The batch object sits at the identity, so a child's transform is simply its world pose.
        shape->addChildShape(collider_pose(*c.collider), c.shape.get());
        // The same index finds the collider in batch.children when Bullet reports a contact or ray
        // hit on that child.
        c.child_index = int(i);
        const Transform& t = c.collider->game_object().transform();
        c.seen_position = t.position();
        c.seen_rotation = t.rotation();
    }
    batch.shape = std::move(shape);
    // Safe to free only now that the compound pointing at these shapes is gone.
    batch.retired.clear();
    batch.dirty = false;
    if (batch.children.empty()) return;
    batch.object = std::make_unique<btCollisionObject>();
    batch.object->setCollisionShape(batch.shape.get());
    batch.object->setUserPointer(&batch);
    batch.object->setUserIndex(kStaticBatchObject);
    batch.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    batch.object->setActivationState(ISLAND_SLEEPING);
    batch.object->setWorldTransform(btTransform::getIdentity());
    world->addCollisionObject(batch.object.get(), kStatic, mask_of(kStatic));
    world->updateSingleAabb(batch.object.get());
}

// Shares one built shape between colliders with the same mesh object and an equal scale; other
// colliders get a shape each. Two meshes with equal contents but different addresses do not share.
std::shared_ptr<btCollisionShape> WorldImpl::shape_of(const Collider& c) {
    Vec3 scale = abs_scale(c.game_object().transform().lossy_scale());
    const auto* mesh = c.is_mesh() ? static_cast<const MeshCollider&>(c).mesh().get() : nullptr;
    // An empty mesh is not kept: each of its colliders says it collides with nothing.
    if (!mesh || mesh->indices.size() < 3) return c.make_shape(scale);
    // Locking compares with a mesh that still exists, so a new mesh that landed at a freed mesh's
    // address does not get the old shape.
    for (const BuiltMesh& m : built_meshes)
        if (m.scale == scale && m.mesh.lock().get() == mesh) return m.shape;
    std::shared_ptr<btCollisionShape> shape = c.make_shape(scale);
    built_meshes.push_back({static_cast<const MeshCollider&>(c).mesh(), scale, shape});
    return shape;
}

void WorldImpl::rebuild_compound(BodySlot& b) {
    b.solids.clear();
    // A collider with its own object is a trigger riding on this body and does not belong in the
    // solid compound.
    for (auto& c : colliders)
        if (c->body == &b && c->resolved && !c->object && c->shape) b.solids.push_back(c.get());
    const Transform& t = b.rb->game_object().transform();
    b.center_of_mass = b.rb->center_of_mass_;
    // Both poses are read from the transforms, so the children's relative places come out right
    // even while interpolation shows the object between two steps.
    btTransform frame_inverse = body_frame(t.position(), t.rotation(), b.center_of_mass).inverse();
    auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderSlot& c = *b.solids[i];
        compound->addChildShape(frame_inverse * collider_pose(*c.collider), c.shape.get());
        c.child_index = int(i);
    }
    // The body leaves Bullet before its shape changes; apply_settings() at the end sees in_bullet
    // off and adds it again.
    if (b.in_bullet) world->removeRigidBody(b.body.get());
    b.in_bullet = false;
    b.body->setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                               : compound.get());
    // The body already points at the new shape, so the old compound can go.
    b.compound = std::move(compound);
    // The frame moves with the centre of mass; the object stays on its simulated pose.
    btTransform frame = body_frame(b.current_position, b.current_rotation, b.center_of_mass);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.compound_dirty = false;
    apply_settings(b);
}

// Mass, kinematic flag and gravity to Bullet; (re-)adds the body with the group they imply.
void WorldImpl::apply_settings(BodySlot& b) {
    Rigidbody& rb = *b.rb;
    bool kinematic_changed = b.kinematic != rb.kinematic_;
    bool was_kinematic = b.kinematic;
    // The group and mask are fixed when a body is added, so switching between kinematic and
    // dynamic needs a removal and a new add.
    if (kinematic_changed && b.in_bullet) {
        world->removeRigidBody(b.body.get());
        b.in_bullet = false;
    }
    btRigidBody& body = *b.body;
    // Bullet takes a mass of zero as immovable, so a dynamic body gets at least a tiny mass.
    float mass = std::max(rb.mass_, 1e-4f);
    if (rb.kinematic_) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        // Without solids the inertia stays zero, which Bullet reads as a body that torque cannot
        // turn.
        if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // A plain state change does not override DISABLE_DEACTIVATION, so a body that was
        // kinematic would never sleep again without the force.
        if (was_kinematic) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    bool gravity_on = rb.use_gravity_ && !rb.kinematic_;
    body.setGravity(gravity_on ? to_bt(gravity) : btVector3(0, 0, 0));
    b.kinematic = rb.kinematic_;
    // Keeps the component's raw value, not the clamped one. With a mass of 0, storing 0.0001 would
    // differ at every step and apply the settings each time.
    b.mass = rb.mass_;
    b.gravity = rb.use_gravity_;
    if (!b.in_bullet) {
        int group = rb.kinematic_ ? kKinematic : kDynamic;
        world->addRigidBody(b.body.get(), group, mask_of(group));
        b.in_bullet = true;
    }
}

// ------------------------------------------------------------------ the step

void WorldImpl::rebuild_watch() {
    // Watches every collider for destruction, but only those that stand still by themselves for
    // movement; solids in a body and riding triggers get a null transform. The entries are plain
    // pointers into the slots, so whatever adds or removes a collider must set watch_dirty.
    watch.clear();
    riders.clear();
    for (auto& c : colliders) {
        bool still = (c->object && !c->body) || c->batched;
        watch.push_back({c->collider->lifetime().get(), c.get(),
                         still ? &c->collider->game_object().transform() : nullptr,
                         c->seen_position, c->seen_rotation});
        if (c->object && c->body) riders.push_back(c.get());
    }
    watch_dirty = false;
}

// The order matters: destroyed components go first, membership is settled, transforms written by
// the game reach Bullet, and only then does it simulate. Poses are read back before contacts are
// sent, so handlers see the bodies where the step left them.
void WorldImpl::step() {
    // Destroyed components read as gone at once; their hooks only come at the end of the frame.
    for (std::size_t i = bodies.size(); i-- > 0;)
        if (!bodies[i]->rb->alive()) remove_body(*bodies[i]->rb);
    // Removing a body may have made the list stale, and the next loop reads through its pointers.
    if (watch_dirty) rebuild_watch();
    dead.clear();
    for (const ColliderWatch& w : watch)
        if (!w.life->alive) dead.push_back(w.slot->collider);
    // Collected first and removed afterwards, because removal changes the collider list.
    for (Collider* c : dead) remove_collider(*c);
    // Drops the cache's hold on shapes whose mesh is gone; a collider that uses such a shape
    // shares its ownership.
    std::erase_if(built_meshes, [](const BuiltMesh& m) { return m.mesh.expired(); });
    resolve();
    if (watch_dirty) rebuild_watch();
    sync_before_step();
    // With zero substeps Bullet advances once by exactly the given time and keeps no remainder of
    // its own.
    world->stepSimulation(PhysicsWorld::kStepSeconds, 0);
    ++steps;
    ++version;
    sync_after_step();
    dispatch_contacts();
}

void WorldImpl::sync_before_step() {
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        Rigidbody& rb = *b.rb;
        // This ends in apply_settings(), so the test below then finds nothing left to apply.
        if (rb.center_of_mass_ != b.center_of_mass) rebuild_compound(b);
        if (rb.kinematic_ != b.kinematic || rb.mass_ != b.mass || rb.use_gravity_ != b.gravity)
            apply_settings(b);
        const Transform& t = rb.game_object().transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (!same_pose(p, q, b.written_position, b.written_rotation)) {
            // The game wrote the transform: the body goes there.
            b.written_position = p;
            b.written_rotation = q;
            if (rb.kinematic_) {
                // A kinematic body gets a target, not a teleport. Only its world transform is set,
                // and Bullet derives from the distance to the old pose the velocity with which it
                // pushes others; place() would set both poses and make that zero.
                b.has_target = true;
                b.target = body_frame(p, q, b.center_of_mass);
            } else {
                place(b, p, q);
            }
        }
        if (b.has_target) {
            b.body->setWorldTransform(b.target);
            b.has_target = false;
        }
    }
    // Comes after the loop above so that triggers follow the poses just given to their bodies.
    for (ColliderSlot* c : riders)
        c->object->setWorldTransform(c->body->body->getWorldTransform() * c->local);
    for (ColliderWatch& w : watch) {
        // An unchanged version skips reading the pose.
        if (!w.transform || w.transform->pose_version() == w.version) continue;
        w.version = w.transform->pose_version();
        Vec3 p = w.transform->position();
        Quat q = w.transform->rotation();
        // A new version with the old pose is not a move and must not take a solid out of the
        // batch.
        if (same_pose(p, q, w.position, w.rotation)) continue;
        ColliderSlot& c = *w.slot;
        w.position = c.seen_position = p;
        w.rotation = c.seen_rotation = q;
        if (c.batched) {
            // Only marks the solid here. resolve() may not run inside this loop, since the list
            // being walked has to be rebuilt after it.
            c.moves = true;
            c.resolved = false;
            dirty = true;
            continue;
        }
        c.object->setWorldTransform(collider_pose(*c.collider));
        // The world does not refresh the bounds of sleeping objects by itself, so without this the
        // broadphase would keep the old place.
        world->updateSingleAabb(c.object.get());
    }
    // A batched solid that moved goes to an object of its own, where it is now.
    if (dirty) {
        resolve();
        rebuild_watch();
    }
}

void WorldImpl::sync_after_step() {
    const btScalar dt = PhysicsWorld::kStepSeconds;
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        Rigidbody& rb = *b.rb;
        if (!rb.kinematic_) {
            btRigidBody& body = *b.body;
            // Bullet's own damping is zero, so drag is applied here. The divisor is at least 1 for
            // drag of zero or more, so strong drag slows a body but cannot reverse it: a drag
            // times dt of 1 halves the velocity.
            body.setLinearVelocity(body.getLinearVelocity() * (1 / (1 + rb.drag_ * dt)));
            body.setAngularVelocity(body.getAngularVelocity() * (1 / (1 + rb.angular_drag_ * dt)));
        }
        // The last two simulated poses are kept for render() to blend.
        b.previous_position = b.current_position;
        b.previous_rotation = b.current_rotation;
        object_pose(b.body->getWorldTransform(), b.center_of_mass, b.current_position,
                    b.current_rotation);
        // Interpolated bodies get their transform from render() instead.
        if (!rb.interpolation_) write_transform(b, b.current_position, b.current_rotation);
    }
}

// Blends from the previous to the current step, so what is shown trails the simulation by up to
// one step. write_transform() records each blended pose, and therefore sync_before_step() does not
// take it for a write by the game.
void WorldImpl::render() {
    float alpha = interpolation_alpha();
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        if (!b.rb->interpolation_) continue;
        write_transform(b, lerp(b.previous_position, b.current_position, alpha),
                        slerp(b.previous_rotation, b.current_rotation, alpha));
    }
}

// ------------------------------------------------------------------ contacts

ColliderSlot* WorldImpl::collider_of(const btCollisionObject* object, int child_index) const {
    // An object of its own stands for one collider, so the index is ignored; on a mesh it can be a
    // triangle number.
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderSlot*>(object->getUserPointer());
    if (object->getUserIndex() == kStaticBatchObject)
        return child_index >= 0 && child_index < int(batch.children.size())
                   ? batch.children[std::size_t(child_index)]
                   : nullptr;
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodySlot*>(object->getUserPointer());
    // Compound children were added in the order of solids, so the child index fits both. An index
    // out of range is still clear when the body has one solid; otherwise the result is null.
    if (child_index >= 0 && child_index < int(b->solids.size())) return b->solids[child_index];
    return b->solids.size() == 1 ? b->solids.front() : nullptr;
}

// A binary search by id. It returns null for a collider that has left the world, since ids are
// handed out once.
ColliderSlot* WorldImpl::slot_of(std::uint64_t id) const {
    auto it = std::lower_bound(
        colliders.begin(), colliders.end(), id,
        [](const std::unique_ptr<ColliderSlot>& s, std::uint64_t v) { return s->id < v; });
    return it != colliders.end() && (*it)->id == id ? it->get() : nullptr;
}

// Rebuilds the lists of overlapping and touching pairs from Bullet's manifolds, compares them with
// those of the last step, and reports the differences. All events are collected before the first
// one is sent, because handlers may change the world.
void WorldImpl::dispatch_contacts() {
    now_overlapping.clear();
    now_touching.clear();
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderSlot* a = collider_of(m->getBody0(), p.m_index0);
            ColliderSlot* b = collider_of(m->getBody1(), p.m_index1);
            // Leaves out points with no known collider and pairs that belong to one body, such as
            // a trigger and the solids it rides with.
            if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
            bool ta = a->collider->is_trigger(), tb = b->collider->is_trigger();
            if (ta && tb) continue;
            if (ta || tb) {
                // A trigger needs real contact: a gap of 0.005 is no overlap, yet it counts as
                // touching between two solids.
                if (p.getDistance() > 0) continue;
                // The trigger goes first, so the event's first collider is the trigger.
                now_overlapping.push_back(ta ? PairKey{a->id, b->id} : PairKey{b->id, a->id});
            } else {
                if (p.getDistance() > kTouchDistance) continue;
                // The smaller id goes first, so a pair gives the same key whichever way round
                // Bullet lists it.
                now_touching.push_back({std::min(a->id, b->id), std::max(a->id, b->id)});
            }
        }
    }
    // A pair can have many contact points. Sorting and removing repeats leaves one key each, in
    // the order set_difference needs.
    auto settle = [](std::vector<PairKey>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    settle(now_overlapping);
    settle(now_touching);

    notes.clear();
    auto add = [&](ContactKind kind, const std::vector<PairKey>& keys) {
        for (const PairKey& k : keys) {
            ColliderSlot* a = slot_of(k.a);
            ColliderSlot* b = slot_of(k.b);
            if (a && b) notes.push_back({kind, a->collider, b->collider});
        }
    };
    diff.clear();
    // If the last step had pairs {A, B} and this one has {B, C}, A gets an exit, C an enter and B
    // nothing. Exits go out before enters.
    std::set_difference(overlaps.begin(), overlaps.end(), now_overlapping.begin(),
                        now_overlapping.end(), std::back_inserter(diff));
    add(ContactKind::trigger_exit, diff);
    diff.clear();
    std::set_difference(now_overlapping.begin(), now_overlapping.end(), overlaps.begin(),
                        overlaps.end(), std::back_inserter(diff));
    add(ContactKind::trigger_enter, diff);
    diff.clear();
    // Solid pairs that part are only forgotten, without an event, so touching again sends a new
    // collision_enter.
    std::set_difference(now_touching.begin(), now_touching.end(), touches.begin(), touches.end(),
                        std::back_inserter(diff));
    add(ContactKind::collision_enter, diff);
    // Swapped before anything is sent, so that a collider removed by a handler is purged from the
    // lists the next step compares with.
    overlaps.swap(now_overlapping);
    touches.swap(now_touching);

    // Handlers may destroy or disable colliders: every send checks both are still in the world.
    for (const ContactNote& e : notes) {
        auto live = [&] {
            return e.first && e.second && e.first->in_simulation() && e.second->in_simulation();
        };
        if (!live()) continue;
        ContactEvent heard{e.kind, e.first.get(), e.second.get()};
        // Walks a copy, so a listener may add or remove listeners. One removed during this event
        // can still be called for it.
        for (auto& [id, listener] : std::map(listeners)) {
            guarded("physics: contact listener",
                    [&listener = listener, &heard] { listener(heard); });
            if (!live()) break;
        }
        if (!live()) continue;
        send(e.kind, *e.first, *e.second);
        if (!live()) continue;
        send(e.kind, *e.second, *e.first);
    }
}

// To the behaviours of `self`'s object, and of its body's object when that is another one.
void WorldImpl::send(ContactKind kind, Collider& self, Collider& other) {
    GameObject& object = self.game_object();
    GameObject* body_object = nullptr;
    if (Rigidbody* rb = self.attached_rigidbody(); rb && &rb->game_object() != &object)
        body_object = &rb->game_object();
    // Tested again before the second send, since a handler on the collider's object may have
    // destroyed the body's object.
    Ref<GameObject> keep = body_object;
    GameObject& other_object = other.game_object();
    Contact contact{&other, &other_object, other_object.tag()};
    engine.send_contact(object, kind, contact);
    if (keep) engine.send_contact(*keep, kind, contact);
}

}  // namespace physics_detail

// ------------------------------------------------------------------ PhysicsWorld

using physics_detail::WorldImpl;

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<WorldImpl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

std::uint64_t PhysicsWorld::step_count() const {
    return impl_->steps;
}

std::uint64_t PhysicsWorld::version() const {
    return impl_->version;
}

void PhysicsWorld::fixed_step() {
    impl_->step();
}
void PhysicsWorld::render() {
    impl_->render();
}

int PhysicsWorld::add_contact_listener(std::function<void(const ContactEvent&)> listener) {
    // Ids count up and are not reused, so a late removal with an old id cannot hit a newer
    // listener.
    int id = impl_->next_listener++;
    impl_->listeners[id] = std::move(listener);
    return id;
}

void PhysicsWorld::remove_contact_listener(int id) {
    impl_->listeners.erase(id);
}

namespace {

// Closest hit among solids, remembering the compound child (or triangle) it was.
struct ClosestSolid : btCollisionWorld::ClosestRayResultCallback {
    // Trigger masks do not hold kQuery, so rays pass through triggers. A null `ignore` leaves
    // nothing out.
    ClosestSolid(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
        : ClosestRayResultCallback(from, to), ignore(ignore) {
        m_collisionFilterGroup = physics_detail::kQuery;
        m_collisionFilterMask = physics_detail::kSolidGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == ignore) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // For a compound Bullet passes the child's index in the triangle field. Each accepted hit
        // is at least as near as the one before, so the last index stored belongs to the closest
        // hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    const btCollisionObject* ignore;
    int child = -1;
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 from, Vec3 to, RaycastHit* hit) {
    // Applies pending changes first, so a collider enabled this frame can be hit before the next
    // step.
    impl_->resolve();
    btVector3 a = to_bt(from), b = to_bt(to);
    ClosestSolid ray(a, b, nullptr);
    impl_->world->rayTest(a, b, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->point = to_vec3(ray.m_hitPointWorld);
        hit->normal = to_vec3(ray.m_hitNormalWorld.normalized());
        // The fraction runs along the whole ray: a ray of length 10 that hits at 0.25 gives 2.5.
        hit->distance = (to - from).length() * float(ray.m_closestHitFraction);
        physics_detail::ColliderSlot* c = impl_->collider_of(ray.m_collisionObject, ray.child);
        hit->collider = c ? c->collider : nullptr;
    }
    return true;
}

// World bounds at the pose Bullet holds, which for an interpolated body can differ from the one on
// screen. Returns false and leaves min and max alone when the collider is not in the world.
bool PhysicsWorld::bounds(const Collider& collider, Vec3& min, Vec3& max) {
    impl_->resolve();
    physics_detail::ColliderSlot* c = WorldImpl::slot(collider);
    if (!c || !c->shape) return false;
    btTransform pose;
    // The branches follow the places resolve() gives a collider: batch, own object or body
    // compound. A batch child's transform is already in world space, while a compound child's is
    // relative to its body.
    if (c->batched && c->child_index >= 0) {
        pose = impl_->batch.shape->getChildTransform(c->child_index);
    } else if (c->object) {
        pose = c->object->getWorldTransform();
    } else if (c->body && c->child_index >= 0) {
        pose = c->body->body->getWorldTransform() *
               c->body->compound->getChildTransform(c->child_index);
    } else {
        return false;
    }
    btVector3 lo, hi;
    c->shape->getAabb(pose, lo, hi);
    min = to_vec3(lo);
    max = to_vec3(hi);
    return true;
}

// ------------------------------------------------------------------ bullet_access.h

btRigidBody* bullet_body(const Rigidbody& rb) {
    // Null while the body is out of the world. add_body() makes a new Bullet body each time, so a
    // kept pointer goes stale once the Rigidbody leaves.
    physics_detail::BodySlot* b = WorldImpl::slot(rb);
    return b ? b->body.get() : nullptr;
}

void attach_bullet_action(Rigidbody& rb, btActionInterface* action,
                          std::function<void()> detached) {
    rb.engine().system<PhysicsWorld>().impl().attach_action(rb, action, std::move(detached));
}

void detach_bullet_action(PhysicsWorld& world, btActionInterface* action) {
    world.impl().detach_action(action);
}

void* SolidRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    // Unlike raycast(), this does not resolve pending changes and sees the world as Bullet holds
    // it now. ignore_ is skipped even when the ray starts inside it.
    ClosestSolid ray(from, to, ignore_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    // The returned object tells the caller what was hit; null means no hit, and result is then
    // left untouched.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace engine
