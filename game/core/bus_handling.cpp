/*
 * Holds, frees and places the bus through its physics body, which is looked up again on each call.
 * A bus without a body is tolerated: drag and interpolation changes are skipped and placing falls
 * back to the transform. A rig without a camera is an error instead, and driving_camera throws.
 */
#include "game/core/bus_handling.h"

#include "kit/vehicle/vehicle_kit.h"

namespace game::bus {

engine::Rigidbody* body(engine::GameObject& bus) {
    return bus.get_component<engine::Rigidbody>();
}

void set_drag(engine::GameObject& bus, float drag) {
    if (engine::Rigidbody* b = body(bus)) b->set_drag(drag);
}

void hand_back_in_city(engine::GameObject& bus) {
    set_drag(bus, kCareerDriveDrag);
    // Without a vehicle controller the drag is still released and only the gear change is skipped.
    if (auto* vehicle = bus.get_component<kit::VehicleController>()) vehicle->drive_gear();
}

kit::VehicleController* active_vehicle() {
    return kit::VehicleKit::instance().active_vehicle();
}

void set_interpolation(bool on) {
    if (kit::VehicleController* v = active_vehicle())
        if (engine::Rigidbody* b = body(v->game_object())) b->set_interpolation(on);
}

void place(engine::GameObject& bus, const engine::GameObject& marker) {
    place(bus, marker.transform().position(), marker.transform().rotation());
}

void place(engine::GameObject& bus, engine::Vec3 position, engine::Quat rotation) {
    if (engine::Rigidbody* b = body(bus))
        b->place(position, rotation);
    else
        bus.transform().set_pose(position, rotation);
}

engine::Camera& driving_camera(engine::GameObject& rig) {
    // Depends on the rig's hierarchy: an object inserted ahead of either first child changes where
    // the camera is looked for.
    engine::GameObject& camera = rig.transform().child(0).child(0).game_object();
    engine::Camera* c = camera.get_component<engine::Camera>();
    if (!c)
        throw engine::MissingReference("missing reference: " + camera.path() + " has no camera");
    return *c;
}

}  // namespace game::bus
