#include "kit/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/bullet_access.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit {

namespace {

constexpr float kKmh = 3.6f;                // m/s to km/h
constexpr float kPedal = 0.05f;             // a pedal below this counts as released
constexpr float kStandstill = 0.5f / kKmh;  // m/s under which the bus stands
constexpr float kGearChange = 2.0f / kKmh;  // m/s under which the gear may change
constexpr float kGovernorBand = 0.04f;      // drive fades over the last 4 % below top speed
constexpr float kAirDensity = 1.2f;
constexpr float kGravity = 9.81f;
// Indices follow the order in which build adds the wheels.
constexpr int kRearLeft = 2, kRearRight = 3;

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// The raycaster must exist before the vehicle that is built on it.
struct RaycasterHolder {
    engine::SolidRaycaster raycaster;
    RaycasterHolder(btCollisionWorld& world, const btCollisionObject* chassis)
        : raycaster(world, chassis) {}
};

}  // namespace

// The Bullet raycast vehicle with the kit's drive around its step.
class VehicleController::Drive final : private RaycasterHolder, public btRaycastVehicle {
public:
    // Bases are constructed in the order they are listed, so the raycaster is complete before
    // btRaycastVehicle receives its address.
    Drive(VehicleController& owner, btRigidBody* chassis, btCollisionWorld& world)
        : RaycasterHolder(world, chassis),
          btRaycastVehicle(btVehicleTuning(), chassis, &raycaster),
          owner_(owner) {
        // Tells Bullet that x is the sideways axis, y is up and z is forward.
        setCoordinateSystem(0, 1, 2);
    }

    void updateAction(btCollisionWorld*, btScalar step) override {
        // A kinematic chassis has no mass for the springs to carry: the wheels wait.
        if (getRigidBody()->isKinematicObject()) return;
        // updateVehicle uses the forces and brakes set here; after_step must follow it to limit
        // the velocity it leaves behind.
        owner_.before_step(float(step));
        updateVehicle(step);
        owner_.after_step(float(step));
    }

private:
    VehicleController& owner_;
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::set_engine_volumes(float max, float idle) {
    max_volume_ = std::clamp(max, 0.0f, 1.0f);
    idle_volume_ = std::clamp(idle, 0.0f, 1.0f);
}

float VehicleController::speed_kmh() const {
    engine::Rigidbody* rb = body_.get();
    if (!rb) return 0;
    engine::Vec3 v = rb->velocity(), up = rb->rotation() * engine::Vec3{0, 1, 0};
    // Takes out the part of the velocity along the body's own up axis, so bouncing on the springs
    // does not count as speed, while sliding sideways does.
    return (v - up * engine::dot(v, up)).length() * kKmh;
}

float VehicleController::forward_speed_kmh() const {
    engine::Rigidbody* rb = body_.get();
    if (!rb) return 0;
    return engine::dot(rb->velocity(), rb->rotation() * engine::Vec3{0, 0, 1}) * kKmh;
}

float VehicleController::steer_lock_at(float speed) const {
    const VehicleTuning& t = tuning_;
    // A turn of radius r at speed v pulls sideways with v² / r, and the wheels turned by a make
    // r = wheelbase / tan a.
    float v = speed / kKmh, wheelbase = t.front_axle - t.rear_axle;
    float lock =
        v > 0 ? std::atan(wheelbase * t.turn_grip / (v * v)) * 180 / std::numbers::pi_v<float>
              : t.steer_lock;
    return std::clamp(lock, std::min(t.steer_lock_fast, t.steer_lock), t.steer_lock);
}

bool VehicleController::set_gear(Gear gear) {
    gear_hold_ = 0;  // a gear chosen is not undone by a brake already held towards a swap
    gear_swapped_ = true;
    if (gear == gear_) return true;
    if (std::abs(forward_speed_kmh()) >= kGearChange * kKmh) return false;
    gear_ = gear;
    return true;
}

bool VehicleController::braking() const {
    return commands_.brake > kPedal || commands_.handbrake;
}

int VehicleController::wheel_count() const {
    return drive_ ? drive_->getNumWheels() : 0;
}

bool VehicleController::wheel_grounded(int wheel) const {
    // Any index may be asked for at any time: without a drive, or out of range, the answer is
    // false.
    return drive_ && wheel >= 0 && wheel < drive_->getNumWheels() &&
           drive_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

WheelPose VehicleController::wheel_pose(int wheel) const {
    const VehicleTuning& t = tuning_;
    // Clamped only for the rest pose, which is what callers get before the drive is built or for a
    // wheel that does not exist.
    int i = std::clamp(wheel, 0, 3);
    WheelPose pose;
    pose.centre = {i % 2 == 0 ? -t.half_track : t.half_track,
                   t.connection_height - t.suspension_rest, i < 2 ? t.front_axle : t.rear_axle};
    if (!drive_ || wheel < 0 || wheel >= drive_->getNumWheels()) return pose;
    const btWheelInfo& info = drive_->getWheelInfo(wheel);
    // The wheel hangs below its mount by the current spring length, so it rises as the spring is
    // compressed.
    pose.centre.y = t.connection_height - float(info.m_raycastInfo.m_suspensionLength);
    pose.steer = wheel < 2 ? steer_angle_ : 0.0f;
    // Brings the accumulated rotation to within half a turn either way: 7 rad becomes about 0.717
    // rad, or 41 degrees.
    pose.roll = float(std::remainder(double(info.m_rotation), 2 * std::numbers::pi)) * 180.0f /
                std::numbers::pi_v<float>;
    return pose;
}

void VehicleController::awake() {
    body_ = game_object().get_component<engine::Rigidbody>();
    if (!body_)
        engine::log_error("vehicle: " + describe() +
                          " has no Rigidbody on its object; add one before the VehicleController");
    // An input that was set earlier is kept; keyboard and gamepad are the fallback.
    if (!input_) input_ = std::make_shared<KeyboardGamepadInput>(engine().system<engine::Input>());
}

void VehicleController::on_enable() {
    VehicleKit::instance().vehicle_enabled(*this);
    build();
}

void VehicleController::on_disable() {
    VehicleKit::instance().vehicle_disabled(*this);
    if (!drive_) return;
    // The world must let go of the action before the reset below destroys it. There may be no
    // physics world left to detach from.
    if (auto* world = engine().find_system<engine::PhysicsWorld>())
        engine::detach_bullet_action(*world, drive_.get());
    drive_.reset();
}

void VehicleController::fixed_update() {
    // Covers a body that was not yet simulated on enable, and a drive dropped since by the detach
    // callback.
    build();
    commands_ = input_ ? input_->read() : DriverCommands{};
}

// Builds the raycast vehicle once the chassis is in the world.
void VehicleController::build() {
    engine::Rigidbody* rb = body_.get();
    // An existing drive makes further calls do nothing, so build can be called on every fixed
    // update.
    if (drive_ || !rb || !rb->in_simulation()) return;
    btRigidBody* chassis = engine::bullet_body(*rb);
    btCollisionWorld& world = engine::bullet_world(engine().system<engine::PhysicsWorld>());
    drive_ = std::make_unique<Drive>(*this, chassis, world);

    const VehicleTuning& t = tuning_;
    btRaycastVehicle::btVehicleTuning wheels;
    wheels.m_suspensionStiffness = t.suspension_stiffness;
    wheels.m_suspensionCompression = t.damping_compression;
    wheels.m_suspensionDamping = t.damping_relaxation;
    // Bullet takes the travel in centimetres.
    wheels.m_maxSuspensionTravelCm = t.suspension_travel * 100;
    wheels.m_frictionSlip = t.friction_slip;
    wheels.m_maxSuspensionForce = t.max_suspension_force;
    engine::Vec3 com = rb->center_of_mass();
    // Front left, front right, rear left, rear right; the chassis frame sits on the centre of mass.
    const engine::Vec3 at[4] = {{-t.half_track, t.connection_height, t.front_axle},
                                {t.half_track, t.connection_height, t.front_axle},
                                {-t.half_track, t.connection_height, t.rear_axle},
                                {t.half_track, t.connection_height, t.rear_axle}};
    for (int i = 0; i < 4; ++i) {
        // Mounts are given from the object's origin, so the centre of mass is subtracted: with it
        // 1 m up, a mount at 0.8 m ends up at -0.2 m. The suspension ray points down, and the
        // first two wheels are marked as front wheels.
        btWheelInfo& w =
            drive_->addWheel(engine::to_bt(at[i] - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             t.suspension_rest, t.wheel_radius, wheels, i < 2);
        // Bullet's tuning struct has no roll influence, so it is set on each wheel after adding
        // it.
        w.m_rollInfluence = t.roll_influence;
    }
    // Wheel forces do not wake a sleeping body, so a parked vehicle would otherwise ignore the
    // throttle.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    // The callback destroys the drive when the physics side gives it up; the next fixed_update may
    // then build a new one.
    engine::attach_bullet_action(*rb, drive_.get(), [this] { drive_.reset(); });
}

void VehicleController::before_step(float dt) {
    btRigidBody& chassis = *drive_->getRigidBody();
    chassis.setActivationState(DISABLE_DEACTIVATION);  // a kinematic spell may have reset it
    btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    float along = float(chassis.getLinearVelocity().dot(forward));
    const DriverCommands& c = commands_;
    const VehicleTuning& t = tuning_;

    // The brake held while the bus stands swaps the gear once per press, whether it went down
    // before the bus stood or after.
    bool brake_down = c.brake > kPedal && c.throttle <= kPedal;
    bool standing = std::abs(along) < kStandstill;
    if (!brake_down) gear_swapped_ = false;
    if (!brake_down || !standing || gear_swapped_)
        gear_hold_ = 0;
    else if ((gear_hold_ += dt) >= t.gear_hold) {
        toggle_gear();
        gear_swapped_ = true;
    }
    float drive = c.brake > kPedal ? 0.0f : c.throttle;
    float pedal_brake = c.brake;

    float top = (reversing() ? std::min(t.reverse_top_speed, top_speed_) : top_speed_) / kKmh;
    float moving = reversing() ? -along : along;
    float governor = top > 0 ? std::clamp((top - moving) / (kGovernorBand * top), 0.0f, 1.0f) : 0;
    float force = engine_running_ ? drive * engine_torque_ * t.drive_ratio * governor : 0.0f;
    if (reversing()) force = -force;
    for (int i = 0; i < drive_->getNumWheels(); ++i) {
        bool rear = i == kRearLeft || i == kRearRight;
        float brake = pedal_brake * t.brake_force;
        if (rear && c.handbrake) brake += t.handbrake_force;
        // Bullet brakes a wheel only while no drive force acts on it.
        float wheel_force = rear && !c.handbrake ? force / 2 : 0.0f;
        drive_->applyEngineForce(wheel_force, i);
        drive_->setBrake(brake * dt, i);
    }

    // The wheels turn out toward the input at the steer rate and come back toward the middle at
    // the faster centring rate (a wheel let go, or turned the other way, does not linger).
    float target = std::clamp(c.steer, -1.0f, 1.0f);
    bool centring = steer_ != 0 && (target * steer_ < 0 || std::abs(target) < std::abs(steer_));
    if (centring) {
        float keep = target * steer_ > 0 ? std::abs(target) : 0.0f;
        steer_ = std::copysign(std::max(keep, std::abs(steer_) - t.centre_rate * dt), steer_);
    } else {
        float step = t.steer_rate * dt;
        steer_ += std::clamp(target - steer_, -step, step);
    }
    float speed = float(chassis.getLinearVelocity().length()) * kKmh;
    steer_angle_ = steer_ * steer_lock_at(speed);
    drive_->setSteeringValue(radians(steer_angle_), 0);
    drive_->setSteeringValue(radians(steer_angle_), 1);
}

void VehicleController::after_step(float dt) {
    btRigidBody& chassis = *drive_->getRigidBody();
    const VehicleTuning& t = tuning_;
    float mass = chassis.getInvMass() > 0 ? float(1 / chassis.getInvMass()) : 0.0f;
    btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    int wheels = drive_->getNumWheels(), grounded = 0;
    for (int i = 0; i < wheels; ++i) grounded += wheel_grounded(i) ? 1 : 0;

    // Rolling resistance along the wheels' direction, never enough to roll backwards.
    btVector3 v = chassis.getLinearVelocity();
    float along = float(v.dot(forward));
    if (grounded > 0 && along != 0) {
        float impulse =
            t.rolling_resistance * mass * kGravity * float(grounded) / float(wheels) * dt;
        impulse = std::min(impulse, std::abs(along) * mass);
        chassis.applyCentralImpulse(forward * (along > 0 ? -impulse : impulse));
    }
    // Air resistance against the motion.
    v = chassis.getLinearVelocity();
    float speed = float(v.length());
    if (speed > 1e-4f) {
        float impulse = 0.5f * kAirDensity * t.drag_area * speed * speed * dt;
        impulse = std::min(impulse, 0.5f * speed * mass);
        chassis.applyCentralImpulse(v * (-impulse / speed));
    }
    // The speed cap.
    v = chassis.getLinearVelocity();
    speed = float(v.length());
    float limit = top_speed_ / kKmh;
    if (speed > limit) chassis.setLinearVelocity(v * (limit / speed));
    if (reversing()) {
        v = chassis.getLinearVelocity();
        float back = float(-v.dot(forward)), reverse_limit = t.reverse_top_speed / kKmh;
        if (back > reverse_limit) chassis.setLinearVelocity(v + forward * (back - reverse_limit));
    }

    float top = std::max(top_speed_ / kKmh, 1.0f);
    along = float(chassis.getLinearVelocity().dot(forward));
    float load = std::clamp(std::max(commands_.throttle, std::abs(along) / top), 0.0f, 1.0f);
    volume_ = engine_running_ ? idle_volume_ + (max_volume_ - idle_volume_) * load : 0.0f;
}

void VehicleController::bind(engine::ClassBuilder<VehicleController>& b) {
    b.field("engine_running", &VehicleController::engine_running_)
        .field("top_speed", &VehicleController::top_speed_)
        .field("engine_torque", &VehicleController::engine_torque_)
        .field("max_engine_volume", &VehicleController::max_volume_)
        .field("idle_engine_volume", &VehicleController::idle_volume_)
        .field("player", &VehicleController::player_);
    b.command("start_engine", &VehicleController::start_engine)
        .command("kill_engine", &VehicleController::kill_engine)
        .command("kill_or_start_engine", &VehicleController::kill_or_start_engine)
        .command("set_top_speed", &VehicleController::set_top_speed)
        .command("set_engine_torque", &VehicleController::set_engine_torque)
        .command("drive_gear", &VehicleController::drive_gear)
        .command("reverse_gear", &VehicleController::reverse_gear)
        .command("toggle_gear", &VehicleController::toggle_gear);
}

REGISTER_CLASS(VehicleController, "VehicleController") {
    VehicleController::bind(b);
}

}  // namespace kit
