#include "kit/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kSightStep = 0.1f;  // share of the follow distance stepped in per blocked sight

// The fraction of the way to go this frame for an exponential ease at `rate` per second.
// Metres: a camera held closer than this to the point above the roof tries the low way round.
constexpr float kLowestReach = 6;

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

// Whether `collider` belongs to `target` (its object or one below it).
bool part_of(const engine::Collider* collider, const engine::GameObject& target) {
    if (!collider) return false;
    const engine::Transform& t = collider->game_object().transform();
    return &t == &target.transform() || t.is_child_of(target.transform());
}

}  // namespace

bool ChaseCamera::target_hidden() {
    if (view_ == View::cockpit) return false;
    engine::GameObject* followed = target();
    engine::GameObject* eye = camera_object();
    auto* world = engine().find_system<engine::PhysicsWorld>();
    if (!followed || !eye || !world) return false;
    engine::Vec3 looked = transform().position() + engine::Vec3{0, look_height, 0};
    engine::Vec3 from = eye->transform().position();
    if (sight_.version == world->version() && sight_.from == from && sight_.to == looked)
        return sight_.blocked;
    engine::RaycastHit hit;
    return world->raycast(from, looked, &hit) && !part_of(hit.collider, *followed);
}

void ChaseCamera::set_view(View view) {
    if (view == view_) return;
    view_ = view;
    snap_ = true;
}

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
    if (view_ == View::cockpit) {
        follow_from_seat(position, rotation);
        return;
    }
    show_cockpit(false);
    engine::Vec3 forward = rotation * engine::Vec3{0, 0, 1};
    float heading = std::atan2(forward.x, forward.z) * kDegrees;

    float dt = engine().time().delta_time();
    bool snapped = snap_;
    bool high = view_ == View::high;
    float distance = high ? distance_ * high_distance : distance_;
    float height = high ? height_ * high_height : height_;
    if (snap_) {
        yaw_ = heading;
        eased_distance_ = distance;
        eased_height_ = height;
        snap_ = false;
    } else {
        yaw_ = wrap_degrees(yaw_ + wrap_degrees(heading - yaw_) * ease(turn_rate, dt));
        eased_distance_ += (distance - eased_distance_) * ease(ease_rate, dt);
        eased_height_ += (height - eased_height_) * ease(ease_rate, dt);
    }

    engine::Transform& root = transform();
    root.set_pose(position, engine::Quat::euler(0, yaw_, 0));
    if (root.child_count() == 0) return;
    engine::Transform& pivot = root.child(0);
    engine::Vec3 eye{0, eased_height_, -eased_distance_};
    // Scenery between the roof and the camera brings the camera in front of it at once, and
    // further in while something (the edge of a roof over the road) still stands between it and
    // the point it looks at; with the way clear it eases back out.
    engine::Vec3 roof{0, roof_height, 0};
    float clear = 1;
    auto* world = keep_clear ? engine().find_system<engine::PhysicsWorld>() : nullptr;
    if (world) {
        engine::Quat turn = engine::Quat::euler(0, yaw_, 0);
        engine::Vec3 from = position + turn * roof;
        engine::Vec3 looked = position + engine::Vec3{0, look_height, 0};
        engine::RaycastHit hit;
        // The share of the way from the roof to `target` the camera can stand at.
        auto settle = [&](engine::Vec3 target) {
            engine::Vec3 to = position + turn * target;
            float length = engine::distance(from, to), share = 1;
            if (length > 0 && world->raycast(from, to, &hit) && !part_of(hit.collider, *followed))
                share = std::max(0.0f, (hit.distance - 0.6f) / length);
            auto blocked = [&](float reach) {
                engine::Vec3 at = from + (to - from) * reach;
                bool in_way = world->raycast(at, looked, &hit) && !part_of(hit.collider, *followed);
                sight_ = {at, looked, in_way, world->version()};
                return in_way;
            };
            while (share > 0 && blocked(share)) share = std::max(0.0f, share - kSightStep);
            return share;
        };
        clear = settle(eye);
        // A low roof over the road (the toll plaza's) shuts the way up almost at once, which
        // would leave the camera right over the bus's roof, seeing nothing else: it stands
        // behind the bus at roof height instead, when that way is longer.
        const engine::Vec3 low{0, roof_height, -eased_distance_};
        if (clear * engine::distance(roof, eye) < kLowestReach) {
            float low_clear = settle(low);
            if (low_clear * engine::distance(roof, low) > clear * engine::distance(roof, eye)) {
                eye = low;
                clear = low_clear;
            } else {
                clear = settle(eye);
            }
        }
    }
    reach_ = snapped || clear < reach_ ? clear : reach_ + (clear - reach_) * ease(ease_rate, dt);
    eye = roof + (eye - roof) * reach_;
    if (eye == eye_ && looked_at_ == look_height && pivot.local_position() == eye) return;
    eye_ = eye;
    looked_at_ = look_height;
    pivot.set_local_position(eye);
    pivot.set_local_rotation(engine::Quat::look_rotation(engine::Vec3{0, look_height, 0} - eye));
}

// In the driver's seat: the whole pose of the target, the eye fixed in it.
void ChaseCamera::follow_from_seat(engine::Vec3 position, engine::Quat rotation) {
    transform().set_pose(position, rotation);
    show_cockpit(true);
    snap_ = false;
    reach_ = 1;
    if (transform().child_count() == 0) return;
    engine::Transform& pivot = transform().child(0);
    eye_ = cockpit_eye;
    looked_at_ = -1;  // the follow pose is set afresh on the way out
    pivot.set_local_position(cockpit_eye);
    pivot.set_local_rotation(engine::Quat::euler(cockpit_pitch, 0, 0));
}

void ChaseCamera::show_cockpit(bool shown) {
    engine::GameObject* parts = cockpit.get();
    if (parts && parts->active_self() != shown) parts->set_active(shown);
    engine::GameObject* eye = camera_object();
    if (auto* camera = eye ? eye->get_component<engine::Camera>() : nullptr)
        camera->field_of_view = shown ? cockpit_field_of_view : field_of_view;
}

void ChaseCamera::bind(engine::ClassBuilder<ChaseCamera>& b) {
    b.field("distance", &ChaseCamera::distance_)
        .field("height", &ChaseCamera::height_)
        .field("target", &ChaseCamera::target_)
        .field("cockpit", &ChaseCamera::cockpit);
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
