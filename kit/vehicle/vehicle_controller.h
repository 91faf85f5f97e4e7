// VehicleController: a road vehicle on Bullet's raycast vehicle, driven by a DriverInput. It
// sits beside the Rigidbody of the vehicle's object (the chassis) and owns the wheels: springs,
// tyre grip, drive force, brakes and steering. The defaults are a city bus (about 12 m, 12 t,
// rear-wheel drive; see city_bus.h for the whole prefab). Depends on engine/physics and
// engine/input; the game only calls the operations below.
//
// Each physics step (inside the Bullet step, after the body has moved):
// - the engine, when running, drives the driven wheels with engine_torque() × drive_ratio
//   newtons in the direction of the gear (drive forward, reverse backward, up to
//   reverse_top_speed km/h), fading out over the last 4 % below the top speed; a stopped engine
//   gives no drive;
// - the brake pedal brakes in either gear and holds the bus once it stands; the handbrake locks
//   the rear wheels. The gear changes only at a standstill: set_gear(), or the brake pedal
//   held while the bus stands for gear_hold seconds, which swaps drive and reverse once per
//   press (held on from braking to a stop, gear_hold seconds after the bus stood);
// - the front wheels turn out toward the input at steer_rate and back toward the middle at
//   centre_rate, within a lock that keeps the turn's sideways pull under turn_grip m/s²:
//   steer_lock degrees at walking pace, narrowing as the speed grows to no less than
//   steer_lock_fast;
// - rolling resistance and air resistance slow it (Bullet's raycast vehicle has neither);
// - its speed is capped: it never moves faster than top_speed() km/h.
// Inputs are read in fixed_update, so a run with the same inputs gives the same poses.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/driver_input.h"

namespace kit {

// Where a wheel is drawn, in the vehicle's frame: its centre (the spring's length below its
// mount), its steer angle about y (+ right) and how far it has rolled about its axle (x), in
// degrees, growing while the vehicle rolls forward.
struct WheelPose {
    engine::Vec3 centre;
    float steer = 0;
    float roll = 0;
};

struct VehicleTuning {
    // Wheels, in the object's frame (x right, y up, z forward; origin on the ground).
    float front_axle = 3.0f;          // z of the front axle, metres
    float rear_axle = -3.0f;          // z of the rear axle
    float half_track = 1.05f;         // x of the wheels from the middle
    float connection_height = 0.85f;  // y where the suspension meets the body
    float wheel_radius = 0.5f;
    float suspension_rest = 0.45f;    // spring length unloaded, metres
    float suspension_travel = 0.3f;   // each way from rest, metres
    float suspension_stiffness = 25;  // per unit of mass (Bullet's units): sag = g / (4 × this)
    float damping_compression = 2.0f;
    float damping_relaxation = 3.0f;
    float max_suspension_force = 150000;  // newtons per wheel
    float friction_slip = 1.6f;           // tyre grip (Bullet's friction slip)
    float roll_influence = 0.08f;         // 0 keeps sideways grip from rolling the body
    // Drive and brakes.
    float drive_ratio = 56;             // newtons of drive per unit of engine torque
    float brake_force = 18000;          // newtons per wheel at full brake
    float handbrake_force = 40000;      // newtons per rear wheel
    float reverse_top_speed = 12;       // km/h
    float gear_hold = 1;                // seconds of brake at a standstill that change the gear
    float rolling_resistance = 0.012f;  // coefficient: force = this × weight
    float drag_area = 5.5f;             // drag coefficient × frontal area, m²
    // Steering.
    float steer_lock = 45;         // degrees at walking pace
    float steer_lock_fast = 1.5f;  // degrees, the least lock at any speed
    float turn_grip = 3;           // m/s² of sideways pull the lock allows at speed
    float steer_rate = 2.2f;       // full-lock fractions per second, turning out
    float centre_rate = 6;         // full-lock fractions per second, back toward the middle
};

enum class Gear { drive, reverse };

class VehicleController final : public engine::Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    // --- engine
    bool engine_running() const { return engine_running_; }
    void start_engine() { engine_running_ = true; }
    void kill_engine() { engine_running_ = false; }
    void kill_or_start_engine() { engine_running_ = !engine_running_; }
    float top_speed() const { return top_speed_; }  // km/h
    void set_top_speed(float kmh) { top_speed_ = kmh < 0 ? 0 : kmh; }
    float engine_torque() const { return engine_torque_; }
    void set_engine_torque(float torque) { engine_torque_ = torque < 0 ? 0 : torque; }
    float max_engine_volume() const { return max_volume_; }
    float idle_engine_volume() const { return idle_volume_; }
    void set_engine_volumes(float max, float idle);
    // The engine sound's volume now: 0 with the engine off, idle…max with load and speed.
    float engine_volume() const { return volume_; }

    // --- motion
    // Speed in the vehicle's own ground plane (the springs' bounce does not count).
    float speed_kmh() const;
    float forward_speed_kmh() const;  // along the vehicle's forward axis, negative backwards
    float steer_angle() const { return steer_angle_; }  // degrees of the front wheels, + right
    float steer_lock_at(float speed_kmh) const;
    Gear gear() const { return gear_; }
    bool reversing() const { return gear_ == Gear::reverse; }
    // Changes the gear while the bus stands (under 2 km/h); false, and no change, while it moves.
    // A brake held towards a swap does not swap back: it counts again from its next press.
    bool set_gear(Gear gear);
    void toggle_gear() { set_gear(reversing() ? Gear::drive : Gear::reverse); }
    void drive_gear() { set_gear(Gear::drive); }
    void reverse_gear() { set_gear(Gear::reverse); }
    // The brake pedal or the handbrake is on (the brake lamps light).
    bool braking() const;
    int wheel_count() const;
    bool wheel_grounded(int wheel) const;
    // Wheels 0..3: front left, front right, rear left, rear right. Before the vehicle is built
    // (or for another index) a wheel rests with its spring unloaded.
    WheelPose wheel_pose(int wheel) const;

    // --- input
    // A player vehicle can become the kit's active player vehicle (vehicle_kit.h).
    bool player() const { return player_; }
    void set_player(bool player) { player_ = player; }
    // The default input is the keyboard and gamepad of the engine's Input.
    void set_input(std::shared_ptr<DriverInput> input) { input_ = std::move(input); }
    DriverInput* input() const { return input_.get(); }
    // What the input asked at the last fixed step.
    const DriverCommands& commands() const { return commands_; }

    // Takes effect when the vehicle is (re)built: before it is enabled, or after a disable.
    VehicleTuning& tuning() { return tuning_; }
    engine::Rigidbody* body() const { return body_.get(); }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;

    static void bind(engine::ClassBuilder<VehicleController>& b);

private:
    class Drive;
    void build();
    void before_step(float dt);
    void after_step(float dt);

    VehicleTuning tuning_;
    bool engine_running_ = false;
    float top_speed_ = 100;  // km/h
    float engine_torque_ = 250;
    float max_volume_ = 1.0f;
    float idle_volume_ = 0.3f;
    bool player_ = true;

    engine::Ref<engine::Rigidbody> body_;
    std::shared_ptr<DriverInput> input_;
    DriverCommands commands_;
    std::unique_ptr<Drive> drive_;
    float steer_ = 0;  // smoothed input, -1…1
    float steer_angle_ = 0;
    Gear gear_ = Gear::drive;
    float gear_hold_ = 0;        // seconds the brake has been held while the bus stands
    bool gear_swapped_ = false;  // this press of the brake has swapped the gear (or set_gear did)
    float volume_ = 0;
};

}  // namespace kit
