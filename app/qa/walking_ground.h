// The walking ground: a proving ground for animators, path followers and waypoint movers, loaded
// by name ("WalkingGround", no build position). A door swings on "open"/"close"; two walkers
// (Walker stays at the end of its path, Girl is hidden there) walk the four-point WalkPath; a
// third figure, Stray, stands by for the walker-catching volume Catcher; a boat laps BoatRoute.
// The probe on Catcher hides each walker that enters it, as the game's catchers do, and offers
// the commands and the measurements scenarios use.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace app {

class WalkProbe : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> door;
    engine::Ref<engine::GameObject> walk_path;
    engine::Ref<engine::GameObject> boat;
    engine::Ref<engine::GameObject> last_caught;
    int caught = 0;     // walkers hidden by the volume
    int walk_ends = 0;  // end-of-path notices of the walkers
    // Where things stand after the latest frame.
    float walker_x = 0, walker_z = 0, boat_x = 0, boat_z = 0;
    float door_yaw = 0;  // the door panel's turn, degrees

    void OpenDoor() { set_door(true); }
    void CloseDoor() { set_door(false); }
    // As the boarding sequences do: enable the walker's follower, set its walk flag, give it
    // the walking path.
    void Walk(engine::GameObject* walker);
    void LaunchBoat();
    void SetTimeScale(float scale);

    void trigger_enter(const engine::Contact& contact) override;
    void late_update() override;

private:
    void set_door(bool open);
};

void register_walking_ground(engine::SceneCatalog& catalog);

}  // namespace app
