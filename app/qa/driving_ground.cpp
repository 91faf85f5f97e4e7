/*
 * Lays out a test course for a bus and records what the bus meets on it. The builder makes the
 * ground, the bus with its probe, the camera rig, the boxes and the traffic, and gives the probe
 * references to the rig and the traffic root. From then on BusProbe is driven from two sides:
 * commands change input, engine, pose and traffic, while contacts append tags to its lists and may
 * change torque, drag or camera.
 */
#include "app/qa/driving_ground.h"

#include "app/scenes.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/traffic/traffic_system.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// The comma goes in only when a tag is already there: "Checkpoint" and then "Torqueget" gives
// "Checkpoint,Torqueget".
void note(std::string& list, std::string_view tag) {
    if (!list.empty()) list += ",";
    list += tag;
}

}  // namespace

// Needs the VehicleController on the same object, so the probe is added after build_city_bus.
// held_ is shared with the mixed input, so what Throttle or Steer writes later reaches the vehicle
// without setting the input again.
void BusProbe::awake() {
    auto* vehicle = game_object().get_component<kit::VehicleController>();
    auto mixed = std::make_shared<kit::MixedInput>();
    mixed->add(std::make_shared<kit::KeyboardGamepadInput>(engine().system<engine::Input>()));
    mixed->add(held_);
    vehicle->set_input(mixed);
    kit::VehicleKit::instance().on_control_type_changed(
        *this, [this](kit::ControlType) { ++control_changes; });
}

// Acts on the kit's active vehicle, not on the probe's own object, and does nothing when there is
// none. The drag of 0.01 also replaces the 5 left by a PickCube stop or the 10 left by EngineOff.
void BusProbe::EngineOn() {
    if (auto* v = kit::VehicleKit::instance().active_vehicle()) {
        v->start_engine();
        v->body()->set_drag(0.01f);
    }
}

void BusProbe::EngineOff() {
    if (auto* v = kit::VehicleKit::instance().active_vehicle()) {
        v->kill_engine();
        v->body()->set_drag(10);
    }
}

void BusProbe::set_kinematic(bool on) {
    game_object().get_component<engine::Rigidbody>()->set_kinematic(on);
}

// Interpolation is off during the jump so that the bus is not drawn sliding from the old pose to
// the new. Both velocities are cleared, or the bus would carry its old motion on from the marker.
// Interpolation ends up on even if it was off before. A null marker changes nothing.
void BusProbe::PlaceOn(engine::GameObject* marker) {
    if (!marker) return;
    auto* body = game_object().get_component<engine::Rigidbody>();
    body->set_interpolation(false);
    body->place(marker->transform().position(), marker->transform().rotation());
    body->set_velocity({});
    body->set_angular_velocity({});
    body->set_interpolation(true);
}

// The amount is held until the next Throttle or Release, and it is stored without clamping.
void BusProbe::Throttle(float amount) {
    held_->commands.throttle = amount;
}
void BusProbe::Steer(float amount) {
    held_->commands.steer = amount;
}
void BusProbe::Release() {
    held_->commands = {};
}
// control_changes is raised by the callback set in awake, not here or in Steering.
void BusProbe::Touch() {
    kit::VehicleKit::instance().set_control_type(kit::ControlType::touch_buttons);
}
void BusProbe::Steering() {
    kit::VehicleKit::instance().set_control_type(kit::ControlType::steering_wheel);
}
void BusProbe::TrafficOff() {
    traffic->set_active(false);
}
void BusProbe::TrafficOn() {
    traffic->set_active(true);
}

void BusProbe::set_chase(float distance, float height) {
    auto* chase = rig->get_component<kit::ChaseCamera>();
    chase->set_distance(distance);
    chase->set_height(height);
}

// The tag is noted first, so tags without a reaction are recorded too. Leaving a torque zone does
// not undo it: on a straight run along z the torque becomes 1000 at the zone around z 80, then 150
// at the one around z 120, and stays there.
void BusProbe::trigger_enter(const engine::Contact& c) {
    note(enters, c.tag);
    auto* vehicle = game_object().get_component<kit::VehicleController>();
    auto* body = game_object().get_component<engine::Rigidbody>();
    if (c.tag == "Torqueget") {
        vehicle->set_engine_torque(1000);
    } else if (c.tag == "torquelowcube") {
        vehicle->set_engine_torque(150);
    } else if (c.tag == "Checkpoint") {
        ++checkpoints;
        engine().destroy(*c.other);
    } else if (c.tag == "PickCube") {
        body->set_drag(5);
        // The cast gives null for a contact whose collider is not an engine::Collider; then only
        // the drag changes.
        if (auto* collider = dynamic_cast<engine::Collider*>(c.collider))
            collider->set_enabled(false);
    } else if (c.tag == "Bridgecam") {
        set_chase(20, 3);
    }
}

void BusProbe::trigger_exit(const engine::Contact& c) {
    note(exits, c.tag);
    if (c.tag == "Bridgecam") set_chase(18, 7);
}

void BusProbe::collision_enter(const engine::Contact& c) {
    note(hits, c.tag);
    if (c.tag == "Warn") ++warnings;
}

void BusProbe::late_update() {
    speed = game_object().get_component<kit::VehicleController>()->speed_kmh();
}

REGISTER_CLASS(BusProbe, "BusProbe") {
    b.field("rig", &BusProbe::rig)
        .field("traffic", &BusProbe::traffic)
        .field("enters", &BusProbe::enters)
        .field("exits", &BusProbe::exits)
        .field("hits", &BusProbe::hits)
        .field("checkpoints", &BusProbe::checkpoints)
        .field("warnings", &BusProbe::warnings)
        .field("control_changes", &BusProbe::control_changes)
        .field("speed", &BusProbe::speed);
    b.command("EngineOn", &BusProbe::EngineOn)
        .command("EngineOff", &BusProbe::EngineOff)
        .command("Freeze", &BusProbe::Freeze)
        .command("Unfreeze", &BusProbe::Unfreeze)
        .command("PlaceOn", &BusProbe::PlaceOn)
        .command("Throttle", &BusProbe::Throttle)
        .command("Steer", &BusProbe::Steer)
        .command("Release", &BusProbe::Release)
        .command("Touch", &BusProbe::Touch)
        .command("Steering", &BusProbe::Steering)
        .command("TrafficOff", &BusProbe::TrafficOff)
        .command("TrafficOn", &BusProbe::TrafficOn);
}

namespace {

// The position is the centre of the box: Checkpoint at z 40 with depth 2 covers z 39 to 41, and at
// y 2 with height 4 it stands on the ground. The trigger flag decides which hook of the probe
// answers, trigger_enter or collision_enter.
engine::GameObject& box(engine::Engine& e, const char* name, const char* tag, engine::Vec3 at,
                        engine::Vec3 size, bool trigger) {
    engine::GameObject& o = e.create_object(name);
    o.set_tag(tag);
    o.transform().set_position(at);
    auto& collider = o.add_component<engine::BoxCollider>();
    collider.set_size(size);
    collider.set_trigger(trigger);
    return o;
}

void build_driving_ground(engine::Engine& e) {
    engine::GameObject& ground = e.create_object("Ground");
    ground.add_component<engine::MeshCollider>().set_mesh(engine::make_grid_mesh(600, 600, 6, 6));

    engine::GameObject& bus = kit::build_city_bus(e, "Bus");
    bus.set_tag("Player");
    bus.get_component<engine::Rigidbody>()->set_drag(0.01f);
    BusProbe& probe = bus.add_component<BusProbe>();

    engine::GameObject& rig = kit::build_chase_rig(e, "Rcc_Cam");
    probe.rig = &rig;

    // Keeps its default pose, so PlaceOn with this marker takes the bus back to the origin.
    e.create_object("StartMarker");
    engine::GameObject& stop = e.create_object("StopMarker");
    stop.transform().set_pose({-20, 0, 60}, engine::Quat::euler(0, 90, 0));

    box(e, "Checkpoint", "Checkpoint", {0, 2, 40}, {10, 4, 2}, true);
    box(e, "Torqueget", "Torqueget", {0, 2, 80}, {10, 4, 4}, true);
    box(e, "TorqueLow", "torquelowcube", {0, 2, 120}, {10, 4, 4}, true);
    box(e, "PickCube", "PickCube", {0, 2, 160}, {10, 4, 6}, true);
    box(e, "BridgeA", "Bridgecam", {40, 3, 0}, {10, 6, 30}, true);   // z -15…15
    box(e, "BridgeB", "Bridgecam", {40, 3, 25}, {10, 6, 30}, true);  // z 10…40
    box(e, "Wall", "Warn", {-40, 1.5f, 0}, {12, 3, 1}, false);

    engine::GameObject& root = e.create_object("Traffic");
    auto& traffic = root.add_component<kit::TrafficSystem>();
    // The loop covers x 100 to 200 and z -50 to 50, clear of the bus's straight run at x 0 and of
    // the bridge volumes, which end at x 45.
    int lane = traffic.add_lane({{100, 0, -50}, {200, 0, -50}, {200, 0, 50}, {100, 0, 50}}, 40);
    for (float at : {0.0f, 90.0f, 200.0f}) traffic.add_car(lane, at);
    probe.traffic = &root;
}

void register_driving_ground(engine::SceneCatalog& catalog) {
    catalog.add({"DrivingGround"}, -1, build_driving_ground);
}

const SceneRegistration driving_ground_registration(register_driving_ground);

}  // namespace

}  // namespace app
