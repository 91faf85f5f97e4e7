// Rigidbody: makes its object a body of the physics world, moved by gravity, contacts and forces
// (or, when kinematic, only by the game), together with every collider on it and below it that
// has no nearer body. The world writes the body's pose back to the object's transform.
//
// Contracts:
// - Linear drag slows the body after each fixed step as v *= 1 / (1 + drag * 0.02); angular
//   drag does the same to the spin. Bullet's own damping is not used.
// - Settings (mass, drag, kinematic, gravity, centre of mass) may be set at any time, through
//   the setters or the registered fields; they take effect at the next physics step.
// - Interpolation on: between steps the transform shows the pose interpolated between the last
//   two steps (written when the frame renders); off: the transform shows the pose of the last
//   step. place() never interpolates: the body is drawn where it was put.
// - Writing the object's transform directly moves the body before the next step (a dynamic body
//   keeps its velocity; a kinematic one travels there during that step). place() teleports the
//   body and its transform at once, keeping its velocity.
// - position(), rotation() and velocity() are the simulation's values as of the last step or
//   placement; the transform may differ by the interpolation.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

namespace physics_detail {
struct BodySlot;
struct WorldImpl;
}  // namespace physics_detail

class Rigidbody final : public Behaviour {
public:
    float mass() const { return mass_; }
    void set_mass(float kilograms);
    float drag() const { return drag_; }
    void set_drag(float drag) { drag_ = drag < 0 ? 0 : drag; }
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag) { angular_drag_ = drag < 0 ? 0 : drag; }
    bool kinematic() const { return kinematic_; }
    void set_kinematic(bool kinematic) { kinematic_ = kinematic; }
    bool interpolation() const { return interpolation_; }
    void set_interpolation(bool on) { interpolation_ = on; }
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on) { use_gravity_ = on; }
    // In the object's local frame; the default is the object's origin.
    Vec3 center_of_mass() const { return center_of_mass_; }
    void set_center_of_mass(Vec3 local) { center_of_mass_ = local; }

    // The pose of the object (not of the centre of mass) in the simulation.
    Vec3 position() const;
    Quat rotation() const;
    // Places the body and its object on a pose at once (teleport); velocities are kept.
    void place(Vec3 position, Quat rotation);
    // Kinematic bodies: arrive at this pose by the end of the next step, pushing what is in the
    // way. For a dynamic body it is a place().
    void move_to(Vec3 position, Quat rotation);
    // The pose as it is drawn this frame: interpolated between the last two steps when
    // interpolation is on. Valid after the frame's fixed steps; cameras follow this.
    Vec3 drawn_position() const;
    Quat drawn_rotation() const;

    // Metres per second (and radians per second) in world axes.
    Vec3 velocity() const;
    void set_velocity(Vec3 velocity);
    void set_angular_velocity(Vec3 velocity);

    // In the physics world now (enabled, on an active object, not destroyed).
    bool in_simulation() const { return slot_ != nullptr; }

    void on_enable() override;
    void on_disable() override;

    static void bind(ClassBuilder<Rigidbody>& b);

private:
    friend struct physics_detail::WorldImpl;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool kinematic_ = false;
    bool interpolation_ = false;
    bool use_gravity_ = true;
    Vec3 center_of_mass_{};
    // Kept while the body is out of the world, handed to it when it joins.
    Vec3 velocity_{}, angular_velocity_{};
    physics_detail::BodySlot* slot_ = nullptr;
};

}  // namespace engine
