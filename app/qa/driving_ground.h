// The driving ground: a proving ground for physics, the bus and the traffic, loaded by name
// ("DrivingGround", no build position). A flat 600 m square of static mesh; the bus "Bus" at the
// origin facing +z (engine off, drag 0.01 as the career drives); the chase rig "Rcc_Cam"; trigger
// volumes tagged as the levels tag theirs ("Checkpoint", "Torqueget", "torquelowcube",
// "PickCube", and two overlapping "Bridgecam" volumes BridgeA and BridgeB); a solid wall tagged
// "Warn"; markers StartMarker and StopMarker; and "Traffic" with three cars on a loop.
//
// BusProbe, on the bus, answers the volumes roughly as the game's bus behaviours do (torque
// zones, a one-shot checkpoint, a stop that holds the bus with drag 5 and disables its volume,
// the bridge camera) and records every contact, so scenarios can check both the physics and
// what a bus behaviour sees.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "kit/vehicle/driver_input.h"

namespace app {

class BusProbe : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rig;      // the chase camera rig
    engine::Ref<engine::GameObject> traffic;  // the traffic root
    std::string enters, exits, hits;          // tags in order, comma-separated
    int checkpoints = 0;
    int warnings = 0;
    int control_changes = 0;
    float speed = 0;  // km/h after the latest frame

    void EngineOn();   // as the engine-on button: start, drag 0.01
    void EngineOff();  // as the engine-off button: kill, drag 10
    void Freeze() { set_kinematic(true); }
    void Unfreeze() { set_kinematic(false); }
    // Direct placement with interpolation off around it, as the levels place the bus on a pose.
    void PlaceOn(engine::GameObject* marker);
    void Throttle(float amount);
    void Steer(float amount);
    void Release();
    void Touch();
    void Steering();
    void TrafficOff();
    void TrafficOn();

    void awake() override;
    void trigger_enter(const engine::Contact& contact) override;
    void trigger_exit(const engine::Contact& contact) override;
    void collision_enter(const engine::Contact& contact) override;
    void late_update() override;

private:
    void set_kinematic(bool on);
    void set_chase(float distance, float height);
    std::shared_ptr<kit::HeldInput> held_ = std::make_shared<kit::HeldInput>();
};

}  // namespace app
