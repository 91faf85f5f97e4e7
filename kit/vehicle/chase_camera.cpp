/*
 * Keeps a camera rig behind a followed object. Each late_update() finds the target, reads its
 * pose, eases yaw, distance and height, and then poses the root on the target and the pivot behind
 * and above it in the root's local space. Whatever sets snap_ makes the next update with a target
 * take the wanted values outright. The hierarchy is walked by child index, so the pivot has to
 * stay the root's first child and the camera the pivot's first.
 */
#include "kit/vehicle/chase_camera.h"

#include <cmath>
#include <numbers>

#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The fraction of the way to go this frame for an exponential ease at `rate` per second.
float ease(float rate, float dt) {
    // Splitting a frame in two leaves the same remainder, so the easing does not depend on the
    // frame rate. A rate of 3 over 0.1 s covers about 26%.
    return 1.0f - std::exp(-rate * dt);
}

// Brings an angle into [-180, 180): 190 becomes -170, and -190 becomes 170 through the correction
// for fmod's negative results.
float wrap_degrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0 ? a + 360.0f : a) - 180.0f;
}

}  // namespace

// Passing nullptr hands the choice back to the active vehicle.
void ChaseCamera::set_target(engine::GameObject* target) {
    target_ = target;
    snap_ = true;
}

engine::GameObject* ChaseCamera::target() const {
    if (engine::GameObject* t = target_.get()) return t;
    VehicleController* v = VehicleKit::instance().active_vehicle();
    return v ? &v->game_object() : nullptr;
}

engine::GameObject* ChaseCamera::camera_object() const {
    const engine::Transform& root = transform();
    if (root.child_count() == 0) return nullptr;
    const engine::Transform& pivot = root.child(0);
    return pivot.child_count() > 0 ? &pivot.child(0).game_object() : nullptr;
}

void ChaseCamera::late_update() {
    engine::GameObject* followed = target();
    if (!followed) return;
    // followed_ is only compared, never dereferenced, so the body is looked up once per target and
    // not every frame.
    if (followed != followed_) {
        snap_ = true;
        followed_ = followed;
        followed_body_ = followed->get_component<engine::Rigidbody>();
    }

    engine::Vec3 position;
    engine::Quat rotation;
    if (auto* rb = followed_body_.get(); rb && rb->in_simulation()) {
        position = rb->drawn_position();
        rotation = rb->drawn_rotation();
    } else {
        position = followed->transform().position();
        rotation = followed->transform().rotation();
    }
    engine::Vec3 forward = rotation * engine::Vec3{0, 0, 1};
    // Measured from +z toward +x: a target facing +z has heading 0, one facing +x has 90.
    float heading = std::atan2(forward.x, forward.z) * kDegrees;

    float dt = engine().time().delta_time();
    if (snap_) {
        yaw_ = heading;
        eased_distance_ = distance_;
        eased_height_ = height_;
        snap_ = false;
    } else {
        // The inner wrap takes the short way round. From yaw 170 to heading -170 the difference of
        // -340 becomes 20, so the rig turns on through 180.
        yaw_ = wrap_degrees(yaw_ + wrap_degrees(heading - yaw_) * ease(turn_rate, dt));
        eased_distance_ += (distance_ - eased_distance_) * ease(ease_rate, dt);
        eased_height_ += (height_ - eased_height_) * ease(ease_rate, dt);
    }

    engine::Transform& root = transform();
    // Only the yaw is passed on, so a target that pitches or rolls does not tilt the camera.
    root.set_pose(position, engine::Quat::euler(0, yaw_, 0));
    if (root.child_count() == 0) return;
    engine::Transform& pivot = root.child(0);
    engine::Vec3 eye{0, eased_height_, -eased_distance_};
    // The pivot's actual position is compared too, so a pivot moved by something else is put back.
    if (eye == eye_ && looked_at_ == look_height && pivot.local_position() == eye) return;
    eye_ = eye;
    looked_at_ = look_height;
    pivot.set_local_position(eye);
    // Both points are in the root's space. With the default settings the eye is at (0, 7, -18) and
    // looks along (0, -5.5, 18).
    pivot.set_local_rotation(engine::Quat::look_rotation(engine::Vec3{0, look_height, 0} - eye));
}

void ChaseCamera::bind(engine::ClassBuilder<ChaseCamera>& b) {
    b.field("distance", &ChaseCamera::distance_)
        .field("height", &ChaseCamera::height_)
        .field("target", &ChaseCamera::target_);
}

REGISTER_CLASS(ChaseCamera, "ChaseCamera") {
    ChaseCamera::bind(b);
}

engine::GameObject& build_chase_rig(engine::Engine& engine, std::string name,
                                    engine::GameObject* parent) {
    engine::GameObject& rig = engine.create_object(std::move(name), parent);
    engine::GameObject& pivot = engine.create_object("Pivot", &rig);
    engine.create_object("Camera", &pivot);
    rig.add_component<ChaseCamera>();
    return rig;
}

}  // namespace kit
