// The off-road bus behaviour, on every bus beside the vehicle kit's controller and physics body.
// It reacts to the volumes the bus drives into (Player.cpp: stops, drop-offs, the toll plaza,
// checkpoints, bridges), starts the boarding of the three levels that open at a stop, and plays
// the boarding and drop-off scenes (Player_sequences.cpp). The bus's linear drag is this mode's
// brake: 5 holds it at a volume, 0 lets it drive.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "kit/path/path.h"

namespace game {

class Gameplay;
struct Boarding;

// What the scene builder fills on the first bus's Player and every bus shares: the cameras, the
// panels, the markers and the walkers. The builder copies the whole of it to the other buses, so
// a field added here reaches every bus.
struct PlayerScene {
    template <class T>
    using Ref = engine::Ref<T>;
    using Object = Ref<engine::GameObject>;
    using Objects = std::vector<Object>;

    Object Rcc_Cam;     // the chase-camera rig, off while a boarding camera films
    Object controlp;    // the driving controls
    Object complete_p;  // the level-complete panel

    // Per bus, indexed with _index.
    Objects cam;                                     // boarding cameras
    Objects playercam;                               // their mounts: animator "forward"/"back"
    std::vector<Ref<engine::Animator>> driver_door;  // "open"/"close"
    Objects bus_character;                           // seated group shown at the final drop-off
    Objects buscharacter2;                           // seated group of the mid-route drop-offs

    // Markers and walkers.
    Objects parking_anim;            // boarding-stop markers, 10
    Objects complete_anim;           // drop-off markers, by LevelNO
    Objects next_parking;            // entry 0: the second stop of LevelNO 1
    Objects nextpath, previouspath;  // route guides, 5 each
    Objects character;               // the 42 boarding walkers
    Objects character1, character2, character3, character4;  // alighting, buses 0 to 3
    Objects bus_character2, bus_character3, bus_character4,
        bus_character5;  // alighting mid-route, buses 0 to 3
};

class Player : public engine::Behaviour, public PlayerScene {
public:
    template <class T>
    using Ref = engine::Ref<T>;
    using Object = Ref<engine::GameObject>;
    using Objects = std::vector<Object>;

    Ref<Gameplay> Game;  // set on each bus
    Object Checkpoint;   // the checkpoint passed most recently

    void start() override;
    void trigger_enter(const engine::Contact& contact) override;
    void trigger_exit(const engine::Contact& contact) override;

    void Up();
    void Down();

    engine::Sequence CheckPoint();
    // Boarding.
    engine::Sequence LoadingL1();
    engine::Sequence LoadingL2();
    engine::Sequence LoadingL3();
    engine::Sequence LoadingL4();
    engine::Sequence LoadingL5();
    engine::Sequence LoadingL6();
    engine::Sequence LoadingL7();
    engine::Sequence LoadingL8();
    engine::Sequence LoadingL9();
    engine::Sequence LoadingL10();
    engine::Sequence Loading2L2();
    engine::Sequence Loading2L8();
    // Mid-route drop-offs (LevelNO 5 and 9) and the final drop-offs.
    engine::Sequence Loading2L6();
    engine::Sequence Loading2L10();
    engine::Sequence Loading2();
    engine::Sequence completeL6();

private:
    Gameplay& game() const;
    engine::Sequence boarding(const Boarding& plan);
    void toll_plaza(engine::GameObject& volume);
    void checkpoint(engine::GameObject& volume);
    // The views, the door and the walkers of the stop scenes.
    void boarding_view();
    void door_open(bool close_false, bool sound);
    void door_close();
    void camera_back();
    void driving_view();
    void walk(engine::GameObject& walker, const std::vector<Ref<kit::Path>>* paths);
    const Objects& alighting() const;
    const Objects& mid_route_alighting() const;
    // The seated passengers of the driven bus in the order they get off this level; each
    // shows when a boarding walker reaches the door (take_seat), none before.
    std::vector<engine::GameObject*> seating_order() const;
    void take_seat();
    void complete();
};

}  // namespace game
