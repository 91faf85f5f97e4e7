// Passenger boarding: at the stop (seven levels, from a pick-up trigger) or at the start of a
// level (LevelNO 4, 5 and 7); their skips are in Mode1Player_skips.cpp. A stop's boarding is the
// same short steps in every level - arrive, open the door, board, close the door, depart, drive on
// - each step doing what its level's variant asks; one row per sequence says where. Every wait is a
// WaitIfRunning step, so a skip ends it at once.
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/career/career_levels.h"
#include "game/core/bus_handling.h"
#include "game/core/play_selection.h"
#include "game/core/scene_objects.h"
#include "game/world/MusicPlayer.h"
#include "kit/path/path_follower.h"

namespace game {

using G = Mode1Gameplay;
using PathSet = std::vector<engine::Ref<kit::Path>> G::*;

// The index counts in Girl_Characters or Man_Characters by the flag, so girl(0) and man(0) are two
// different entries. No entry is used by two of the plans below. The last walker's wait is the
// longest of its plan, since the door closes when it ends.
struct Walker {
    bool girl;
    int index;
    float wait;  // seconds after it sets off
};

// How a stop sequence differs from the shared shape.
enum class Variant { first_level, rain_level, tenth_level, standard };

// A stop plan needs real stop and effect entries, as boarding_at_stop uses both without testing
// for -1; only its marker may be -1. A start plan leaves all three at -1 and gives start_pose
// instead; boarding_at_start reads neither them nor the variant.
struct BoardingPlan {
    int stop;    // Pick_Posoition entry
    int effect;  // Parking_Effect entry hidden on arrival
    int marker;  // Park_Here entry hidden on arrival, -1 none
    Variant variant;
    std::vector<Walker> walkers;
    PathSet paths;
    int start_pose = -1;  // start-of-level sequences: PLayer_Level_Position entry
};

namespace {

Walker man(int i, float wait) {
    return {false, i, wait};
}
Walker girl(int i, float wait) {
    return {true, i, wait};
}

// The walkers take 5 x 1.5 + 12 = 19.5 seconds. With a two-second glide and five waits of kStep
// the whole boarding lasts about 31.5 seconds at normal speed.
const BoardingPlan kL1{
    .stop = 0,
    .effect = 0,
    .marker = 0,
    .variant = Variant::first_level,
    .walkers = {girl(0, 1.5f), man(0, 1.5f), man(1, 1.5f), man(2, 1.5f), girl(1, 1.5f), man(3, 12)},
    .paths = &G::Pick_Waypoint};
// The one plan of the rain variant: it hides no marker and ends behind the black panel instead of
// turning the view back.
const BoardingPlan kL3{.stop = 2,
                       .effect = 17,
                       .marker = -1,
                       .variant = Variant::rain_level,
                       .walkers = {man(6, 2), man(7, 2), man(8, 2), girl(4, 2), man(9, 12)},
                       .paths = &G::Pick_WaypointL3};
const BoardingPlan kL4{
    .stop = 3,
    .effect = 5,
    .marker = 3,
    .variant = Variant::standard,
    .walkers = {girl(5, 2), girl(6, 2), man(10, 2), man(11, 2), girl(7, 2), man(12, 13)},
    .paths = &G::Pickwaypoint2};
const BoardingPlan kL5{
    .stop = 4,
    .effect = 7,
    .marker = 4,
    .variant = Variant::standard,
    .walkers = {girl(8, 2), girl(9, 2), man(13, 2), man(14, 2), girl(10, 2), man(15, 13)},
    .paths = &G::Pick_Waypoint};
// This and kL8Second are the two stops of one level, with three walkers each; Pick1L8 and Pick2L8
// decide which of them runs.
const BoardingPlan kL8First{.stop = 5,
                            .effect = 11,
                            .marker = 5,
                            .variant = Variant::standard,
                            .walkers = {man(23, 2), man(24, 2), girl(13, 10)},
                            .paths = &G::Pickwaypoint2};
const BoardingPlan kL8Second{.stop = 6,
                             .effect = 12,
                             .marker = 6,
                             .variant = Variant::standard,
                             .walkers = {man(25, 2), girl(14, 2), girl(15, 10)},
                             .paths = &G::Pickwaypoint2};
const BoardingPlan kL10{
    .stop = 7,
    .effect = 15,
    .marker = 8,
    .variant = Variant::standard,
    .walkers = {girl(19, 2), girl(20, 2), man(29, 2), man(30, 2), girl(21, 2), man(31, 13)},
    .paths = &G::Pickwaypoint2};
// Uses the tenth_level variant, while kL10 is standard: go by the variant field, not by the plan's
// name.
const BoardingPlan kL2{.stop = 1,
                       .effect = 2,
                       .marker = 2,
                       .variant = Variant::tenth_level,
                       .walkers = {girl(22, 1.5f), man(32, 1.5f), girl(23, 1.5f), man(33, 12)},
                       .paths = &G::Pickwaypoint2};
// No stop, effect or marker applies, as the bus boards where start_pose puts it. The walk-in takes
// 2 + 2 + 2 + 7 = 13 seconds.
const BoardingPlan kL6{.stop = -1,
                       .effect = -1,
                       .marker = -1,
                       .variant = Variant::standard,
                       .walkers = {girl(11, 2), man(16, 2), man(17, 2), man(18, 7)},
                       .paths = &G::Pick_Waypoint,
                       .start_pose = 5};
const BoardingPlan kL7{.stop = -1,
                       .effect = -1,
                       .marker = -1,
                       .variant = Variant::standard,
                       .walkers = {man(19, 2), man(20, 2), man(21, 2), girl(12, 2), man(22, 11)},
                       .paths = &G::Pickwaypoint2,
                       .start_pose = 6};
const BoardingPlan kL9{
    .stop = -1,
    .effect = -1,
    .marker = -1,
    .variant = Variant::standard,
    .walkers = {man(26, 2), girl(16, 2), man(27, 2), girl(17, 2), man(28, 2), girl(18, 12)},
    .paths = &G::Pick_Waypoint,
    .start_pose = 8};

constexpr float kStep = 2;  // the wait after each step of the shape

}  // namespace

// Starts the boarding that belongs to LevelNO. Both start and the pick-up triggers call it, so a
// second pick-up replaces a boarding still under way.
void Mode1Player::StartMyCoroutines() {
    StopMyCoroutines();
    const career::CareerLevel* level = career::career_level(PlaySelection::LevelNO);
    // Running before the first step: the sequence's first wait must see it.
    isCoroutineRunning = true;
    auto run = [this](const career::Boarding& boarding) {
        activeCoroutine = start_sequence((this->*boarding.sequence)(), boarding.name);
    };
    if (level && level->has_two_stops()) {
        // By the stop the bus reached.
        if (Pick1L8) run(level->boarding);
        // With neither flag set no boarding starts, and activeCoroutine stays empty after the stop
        // above.
        if (Pick2L8) run(level->second_boarding);
    } else if (level) {
        run(level->boarding);
    }
    isCoroutineRunning = sequence_running(activeCoroutine);
}

void Mode1Player::StopMyCoroutines() {
    if (activeCoroutine) {
        stop_sequence(activeCoroutine);
        activeCoroutine = {};
    }
    // Steps run as sequences of their own, so stopping the boarding alone would leave a glide
    // moving the bus.
    for (engine::SequenceHandle step : boardingSteps) stop_sequence(step);
    boardingSteps.clear();
    isCoroutineRunning = false;
}

// Finished steps are dropped before the new one is added, so the list does not grow over a level.
// The caller must await the result, or the boarding runs on beside the step.
engine::WaitAwaiter Mode1Player::BoardingStep(engine::Sequence step) {
    std::erase_if(boardingSteps, [this](engine::SequenceHandle h) { return !sequence_running(h); });
    boardingSteps.push_back(start_sequence(std::move(step), "BoardingStep"));
    return engine::wait_for(boardingSteps.back());
}

// The time is scaled: at time scale 2 a two-second wait passes in one real second. A wait begun
// after the flag was cleared returns without waiting for a frame.
engine::Sequence Mode1Player::WaitIfRunning(float seconds) {
    const std::int64_t length = engine::seconds_to_ticks(seconds);
    std::int64_t elapsed = 0;
    while (elapsed < length && isCoroutineRunning) {
        elapsed += engine().time().scaled_delta_ticks();
        co_await engine::next_frame();
    }
}

// Both poses are read once, so a target that moves during the glide is not followed. The glide
// does not look at isCoroutineRunning; it ends early only when its own sequence is stopped.
engine::Sequence Mode1Player::Glide(engine::GameObject& target) {
    engine::GameObject& me = game_object();
    const engine::Vec3 from_position = me.transform().position();
    const engine::Quat from_rotation = me.transform().rotation();
    const engine::Vec3 to_position = target.transform().position();
    const engine::Quat to_rotation = target.transform().rotation();
    float elapsed = 0;
    while (elapsed < transitionDuration) {
        elapsed += engine().time().delta_time();
        // With transitionDuration 2 and frames of 0.5 seconds, t goes 0.25, 0.5, 0.75, 1; the
        // clamp keeps a long last frame from overshooting. A duration of zero never gets here, so
        // there is no division by it.
        float t = std::clamp(elapsed / transitionDuration, 0.0f, 1.0f);
        bus::place(me, from_position + (to_position - from_position) * t,
                   engine::slerp(from_rotation, to_rotation, t));
        co_await engine::next_frame();
    }
    // Gives the exact pose, and is the whole move when the duration is zero or less.
    bus::place(me, to_position, to_rotation);
}

namespace {

void boarding_view(Mode1Gameplay& g) {
    engine::GameObject& cam = g.of_bus(g.Player_Cam);
    cam.set_active(true);
    set_forward(cam, true);
}

// A missing follower throws before the walker is changed in any way.
void set_off(Mode1Gameplay& g, const Walker& w, PathSet paths) {
    engine::GameObject& walker = *G::at(w.girl ? g.Girl_Characters : g.Man_Characters, w.index);
    auto* follower = walker.get_component<kit::PathFollower>();
    if (!follower)
        throw engine::MissingReference("missing reference: " + walker.path() +
                                       " has no path follower");
    follower->set_enabled(true);
    set_anim(walker, w.girl ? "GirlWalk" : "ManWalk", true);
    // All walkers of a plan get the same path, so only the waits between them keep them apart.
    follower->set_path(&g.of_bus(g.*paths));
}

// The steps of a boarding at the stop, in their order.

// Arrive: the stop's markers go, and the view turns to the door.
void arrive(Mode1Gameplay& g, const BoardingPlan& plan) {
    G::at(g.Parking_Effect, plan.effect)->set_active(false);
    if (plan.marker >= 0) G::at(g.Park_Here, plan.marker)->set_active(false);
    switch (plan.variant) {
        case Variant::first_level:
            g.of_bus(g.Cam1L1).set_active(false);
            g.of_bus(g.Player_Cam).set_active(true);
            set_anim(g.of_bus(g.Player_Cam), "forward", true);
            bus::set_interpolation(true);
            break;
        case Variant::rain_level:
            g.L3Pick_Cam->set_active(true);
            break;
        case Variant::standard:
            bus::set_interpolation(true);
            boarding_view(g);
            // The whole camera object goes off here, so back_to_the_driving_camera has to switch
            // the object on again for this variant, not just its driving camera.
            g.Rcc_Cam->set_active(false);
            break;
        case Variant::tenth_level:
            bus::set_interpolation(true);
            g.of_bus(g.Player_Cam).set_active(true);
            set_anim(g.of_bus(g.Player_Cam), "forward", true);
            bus::driving_camera(*g.Rcc_Cam).set_enabled(true);
            break;
    }
}

// Open the door (with the skip button and the level's start sound, where the variant has them
// here).
void open_the_door(Mode1Gameplay& g, Variant variant) {
    auto open_door = [&] {
        set_door(g.of_bus(g.Bus_Door), true);
        play(g.Bus_DoorSound);
    };
    switch (variant) {
        case Variant::first_level:
            play(g.lvl1_Startsound);
            g.Fast_Btn->set_active(true);
            open_door();
            break;
        case Variant::tenth_level:
            g.Fast_Btn->set_active(true);
            play(g.lvl1_Startsound);
            open_door();
            break;
        case Variant::rain_level:
            g.Fast_Btn->set_active(true);
            open_door();
            // arrive leaves interpolation off in this variant, so it comes back on here.
            bus::set_interpolation(true);
            break;
        case Variant::standard:
            open_door();
            break;
    }
}

// Board: walker `i` sets off for the door (the first brings the start sound and the skip button
// where the door did not).
void board(Mode1Gameplay& g, const BoardingPlan& plan, std::size_t i) {
    if (i == 0 && plan.variant == Variant::standard) {
        play(g.lvl1_Startsound);
        g.Fast_Btn->set_active(true);
    }
    set_off(g, plan.walkers[i], plan.paths);
    if (i == 0 && plan.variant == Variant::rain_level) play(g.lvl1_Startsound);
}

void close_the_door(Mode1Gameplay& g) {
    set_door(g.of_bus(g.Bus_Door), false);
    play(g.Bus_DoorSound);
}

// Depart, in the rain level: behind the black panel the bus is set ahead, out of the shelter.
void set_ahead_in_the_dark(Mode1Gameplay& g) {
    // Off during the jump, so the bus is not drawn sliding between the two poses.
    bus::set_interpolation(false);
    // No wait follows, so the panel's going, the move and the camera change fall in one frame.
    g.Black_Panel->set_active(false);
    engine::GameObject& pose = *G::at(g.Playerget_Position, 1);
    engine::Rigidbody* body = bus::body(g.of_bus(g.player).game_object());
    if (body) body->place(pose.transform().position(), pose.transform().rotation());
    // The body leaves its kinematic state only when the kit has an active vehicle; without one,
    // interpolation stays off as well.
    if (body && bus::active_vehicle()) {
        body->set_kinematic(false);
        bus::set_interpolation(true);
    }
    bus::driving_camera(*g.Rcc_Cam).set_enabled(true);
    g.L3Pick_Cam->set_active(false);
}

// Depart, elsewhere: once the view has turned back, the driving camera takes over.
void back_to_the_driving_camera(Mode1Gameplay& g, Variant variant) {
    switch (variant) {
        case Variant::first_level:
        case Variant::tenth_level:
            bus::driving_camera(*g.Rcc_Cam).set_enabled(true);
            g.of_bus(g.Player_Cam).set_active(false);
            break;
        case Variant::standard:
            g.Rcc_Cam->set_active(true);
            g.of_bus(g.Player_Cam).set_active(false);
            break;
        // boarding_at_stop sends this variant to set_ahead_in_the_dark instead; the case keeps the
        // switch complete.
        case Variant::rain_level:
            break;
    }
}

// Drive on: the controls back, normal speed (and in the first level the seat-belt warning and the
// music).
void drive_on(Mode1Gameplay& g, engine::GameObject& bus_object, engine::Time& time,
              Variant variant) {
    bus::hand_back_in_city(bus_object);
    g.Controlls->set_active(true);
    g.Race_Btn->set_active(true);
    if (g.Fast_Btn) g.Fast_Btn->set_active(false);
    // Only a raised speed is reset: 3 becomes 1, while 0 or 0.5 is left as it is.
    if (time.time_scale() > 1) time.set_time_scale(1);
    if (variant == Variant::first_level) {
        play(g.seatbeltwarning_Sound);
        if (MusicPlayer* music = MusicPlayer::instance.get().get()) music->Play();
    }
}

}  // namespace

// The sequence holds the plan by reference across its waits, so the plan must outlive it; the
// constants above do. Clearing the flag ends the waits but not the steps between them, so
// StopMyCoroutines stops the sequence as well.
engine::Sequence Mode1Player::boarding_at_stop(const BoardingPlan& plan) {
    Mode1Gameplay& g = game();
    // Run as a step so that a skip can stop it, and awaited so that the markers go and the door
    // opens only with the bus in place.
    co_await BoardingStep(Glide(*G::at(g.Pick_Posoition, plan.stop)));
    co_await WaitIfRunning(kStep);
    arrive(g, plan);
    co_await WaitIfRunning(kStep);
    open_the_door(g, plan.variant);
    co_await WaitIfRunning(kStep);
    for (std::size_t i = 0; i < plan.walkers.size(); ++i) {
        board(g, plan, i);
        co_await WaitIfRunning(plan.walkers[i].wait);
    }
    close_the_door(g);
    co_await WaitIfRunning(kStep);
    // The panel is up for kStep seconds before the bus is moved; the other variants spend the same
    // time turning the view back.
    if (plan.variant == Variant::rain_level) {
        g.Black_Panel->set_active(true);
        co_await WaitIfRunning(kStep);
        set_ahead_in_the_dark(g);
    } else {
        set_forward(g.of_bus(g.Player_Cam), false);
        co_await WaitIfRunning(kStep);
        back_to_the_driving_camera(g, plan.variant);
    }
    drive_on(g, game_object(), engine().time(), plan.variant);
}

// StartL6, StartL7 and StartL9: the bus stands at its start pose and the passengers walk in.
engine::Sequence Mode1Player::boarding_at_start(const BoardingPlan& plan) {
    Mode1Gameplay& g = game();
    // 4 is the LevelNO of StartL6 and 7 that of StartL9, so the number in the name is not LevelNO
    // + 1.
    const int n = PlaySelection::LevelNO;
    const bool sixth = n == 4, ninth = n == 7;
    engine::GameObject& door = g.of_bus(g.Bus_Door);
    // LevelNO 4 sets the flag itself and clears it after the last step; the other two levels leave
    // it to StartMyCoroutines and StopMyCoroutines.
    if (sixth) isCoroutineRunning = true;
    if (ninth) {
        // A ten-second film comes first. The camera object is switched off for it already, so the
        // step after placing the bus leaves it alone in this level.
        g.TimeLineL9->set_active(true);
        g.Rcc_Cam->set_active(false);
        co_await WaitIfRunning(10);
        g.TimeLineL9->set_active(false);
    }
    bus::place(game_object(), *G::at(g.PLayer_Level_Position, plan.start_pose));
    if (!ninth) g.Rcc_Cam->set_active(false);
    boarding_view(g);
    co_await WaitIfRunning(kStep);
    set_door(door, true);
    play(g.Bus_DoorSound);
    co_await WaitIfRunning(kStep);
    g.Fast_Btn->set_active(true);
    for (const Walker& w : plan.walkers) {
        set_off(g, w, plan.paths);
        co_await WaitIfRunning(w.wait);
    }
    set_door(door, false);
    if (!ninth) play(g.Bus_DoorSound);
    co_await WaitIfRunning(kStep);
    set_forward(g.of_bus(g.Player_Cam), false);
    co_await WaitIfRunning(kStep);
    g.Rcc_Cam->set_active(true);
    g.of_bus(g.Player_Cam).set_active(false);
    if (!ninth) {
        g.Controlls->set_active(true);
        g.Race_Btn->set_active(true);
        bus::hand_back_in_city(game_object());
        // Set outright, where drive_on only lowers a raised speed: a scale of 0 becomes 1 here.
        engine().time().set_time_scale(1);
        g.Fast_Btn->set_active(false);
        g.Engine_Button1->set_active(true);
    } else {
        g.Engine_Button1->set_active(true);
        g.Fast_Btn->set_active(false);
        engine().time().set_time_scale(1);
    }
    if (sixth) isCoroutineRunning = false;
}

// Not a coroutine itself: it passes on the sequence of boarding_at_stop with its plan filled in,
// since StartMyCoroutines calls the table's member pointer without arguments. The methods below
// work the same way.
engine::Sequence Mode1Player::PickPassengerL1() {
    return boarding_at_stop(kL1);
}
engine::Sequence Mode1Player::PickPassengerL3() {
    return boarding_at_stop(kL3);
}
engine::Sequence Mode1Player::PickPassengersL2() {
    return boarding_at_stop(kL2);
}
engine::Sequence Mode1Player::PickPassengersL4() {
    return boarding_at_stop(kL4);
}
engine::Sequence Mode1Player::PickPassengersL5() {
    return boarding_at_stop(kL5);
}
engine::Sequence Mode1Player::PickPassengersL10() {
    return boarding_at_stop(kL10);
}
engine::Sequence Mode1Player::PickPassengers1L8() {
    return boarding_at_stop(kL8First);
}
engine::Sequence Mode1Player::PickPassengers2L8() {
    return boarding_at_stop(kL8Second);
}
engine::Sequence Mode1Player::StartL6() {
    return boarding_at_start(kL6);
}
engine::Sequence Mode1Player::StartL7() {
    return boarding_at_start(kL7);
}
engine::Sequence Mode1Player::StartL9() {
    return boarding_at_start(kL9);
}

}  // namespace game
