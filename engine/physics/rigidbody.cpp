/*
 * Works in two modes, chosen by whether slot_ is set. In the physics world, poses and velocities
 * come from the slot and its Bullet body; outside it, from the object's transform and the stored
 * velocity fields. Enabling and disabling ask the world to add or remove the body. Code here
 * therefore tests slot_ before dereferencing it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/physics/bullet_access.h"

namespace engine {

using physics_detail::WorldImpl;

void Rigidbody::set_mass(float kilograms) {
    // Zero, negative and NaN inputs all fail the comparison and become 0.0001, since Bullet treats
    // a mass of zero as a static body.
    mass_ = kilograms > 1e-4f ? kilograms : 1e-4f;
}

void Rigidbody::on_enable() {
    engine().system<PhysicsWorld>().impl().add_body(*this);
}

void Rigidbody::on_disable() {
    // find_system may return null, in which case there is no world to leave.
    if (auto* world = engine().find_system<PhysicsWorld>()) world->impl().remove_body(*this);
}

Vec3 Rigidbody::position() const {
    return slot_ ? slot_->current_position : game_object().transform().position();
}

Quat Rigidbody::rotation() const {
    return slot_ ? slot_->current_rotation : game_object().transform().rotation();
}

void Rigidbody::place(Vec3 position, Quat rotation) {
    rotation = rotation.normalized();
    if (!slot_) {
        game_object().transform().set_pose(position, rotation);
        return;
    }
    slot_->world->place(*slot_, position, rotation);
}

void Rigidbody::move_to(Vec3 position, Quat rotation) {
    // Outside the world, or when dynamic, there is no target to travel to, so the pose applies at
    // once.
    if (!slot_ || !kinematic_) {
        place(position, rotation);
        return;
    }
    slot_->has_target = true;
    // The caller gives the object's pose, while a Bullet body's origin is its centre of mass,
    // hence the conversion. A second call before the step replaces the first target.
    slot_->target = WorldImpl::body_frame(position, rotation.normalized(), slot_->center_of_mass);
}

Vec3 Rigidbody::drawn_position() const {
    if (!slot_) return game_object().transform().position();
    if (!interpolation_) return slot_->current_position;
    float alpha = slot_->world->interpolation_alpha();
    // With x going from 1 to 2 and alpha 0.25, the drawn x is 1.25.
    return lerp(slot_->previous_position, slot_->current_position, alpha);
}

Quat Rigidbody::drawn_rotation() const {
    if (!slot_) return game_object().transform().rotation();
    if (!interpolation_) return slot_->current_rotation;
    float alpha = slot_->world->interpolation_alpha();
    return slerp(slot_->previous_rotation, slot_->current_rotation, alpha);
}

Vec3 Rigidbody::velocity() const {
    return slot_ ? to_vec3(slot_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(Vec3 velocity) {
    if (!slot_) {
        velocity_ = velocity;
        return;
    }
    slot_->body->setLinearVelocity(to_bt(velocity));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    slot_->body->activate(true);
}

void Rigidbody::set_angular_velocity(Vec3 velocity) {
    if (!slot_) {
        angular_velocity_ = velocity;
        return;
    }
    slot_->body->setAngularVelocity(to_bt(velocity));
    slot_->body->activate(true);
}

void Rigidbody::bind(ClassBuilder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angular_drag", &Rigidbody::angular_drag_)
        .field("kinematic", &Rigidbody::kinematic_)
        .field("interpolation", &Rigidbody::interpolation_)
        .field("use_gravity", &Rigidbody::use_gravity_);
}

REGISTER_CLASS(Rigidbody, "Rigidbody") {
    Rigidbody::bind(b);
}

}  // namespace engine
