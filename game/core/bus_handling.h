// How every level handles the bus: holding and releasing it through the linear drag of its
// physics body, placing it directly on authored poses, and reaching the vehicle kit (which may
// be missing: callers skip what needs it). The game never moves the bus any other way.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game::bus {

inline constexpr float kStopDrag = 5;              // a trigger stops the bus
inline constexpr float kHoldDrag = 10;             // engine killed, or a cutscene holds it
inline constexpr float kFirstOffroadStopDrag = 2;  // the first off-road stop
inline constexpr float kCareerDriveDrag = 0.01f;   // free to drive in the city
inline constexpr float kOffroadDriveDrag = 0;      // free to drive off-road

// The bus object's physics body; nullptr when it has none.
engine::Rigidbody* body(engine::GameObject& bus);
void set_drag(engine::GameObject& bus, float drag);

// A boarding hands the bus back to the driver: free to drive in the city, and in drive (a brake
// held while the driving screen was hidden may have swapped the gear unseen).
void hand_back_in_city(engine::GameObject& bus);

// The kit manager's active player vehicle; nullptr stands for "no kit manager".
kit::VehicleController* active_vehicle();
// Interpolation of the active vehicle's body; does nothing without the kit manager.
void set_interpolation(bool on);

// Puts the bus on the pose of `marker` (or on a pose) at once.
void place(engine::GameObject& bus, const engine::GameObject& marker);
void place(engine::GameObject& bus, engine::Vec3 position, engine::Quat rotation);

// The driving camera of a camera rig: the camera on child 0 of child 0.
engine::Camera& driving_camera(engine::GameObject& rig);

}  // namespace game::bus
