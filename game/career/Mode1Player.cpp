/*
 * Turns what the bus touches into game events by comparing each contact's tag with fixed tags,
 * small tables and the drop-off tags of the level table. A pick-up halts the bus and starts the
 * boarding of the current level, a drop-off starts the sequence its row names, and the other tags
 * act at once or start a short timed sequence. The scene objects it switches belong to the
 * gameplay object behind `game()`, so that reference must be set before the first contact. The
 * registration at the end exposes fields and commands under text names.
 */
#include "game/career/Mode1Player.h"

#include <array>
#include <functional>

#include "engine/core/engine.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/career_levels.h"
#include "game/core/analytics_events.h"
#include "game/core/bus_handling.h"
#include "game/core/cash.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_objects.h"
#include "kit/analytics/analytics.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game {

namespace {

constexpr int kCheckpointEvents = 4;  // from the fifth checkpoint on, no event

using G = Mode1Gameplay;
using Member = engine::Ref<engine::GameObject> G::*;

// Announcements: a sound, once.
struct Announcement {
    std::string_view tag;
    engine::Ref<engine::AudioSource> G::*sound;
};
const std::array<Announcement, 4> kAnnouncements = {{
    {"Fastenseatbelt", &G::Fasten_Seatbelt},
    {"Pickpocket", &G::Pickpocketer},
    {"enjoyjourney", &G::Enjoy_journey},
    {"Departuretime", &G::departuretime},
}};

// Barriers open on every entry.
struct BarrierTrigger {
    std::string_view tag;
    Member barrier;
};
const std::array<BarrierTrigger, 4> kBarriers = {{
    {"Barrier1", &G::City_Barrier1},
    {"Barrier2", &G::City_Barrier2},
    {"Barrier1Offroad", &G::Offroad_Barrier1},
    {"Barrier2Offroad", &G::Offroad_Barrier2},
}};

// The two stops of LevelNO 6 are not here: their tags must also set Pick1L8 and Pick2L8, which
// trigger_enter does separately.
constexpr std::array<std::string_view, 6> kPickUps = {"PickCube1Mode1L1", "PickCube1Mode1L2",
                                                      "PickCube1Mode1L3", "PickCube1Mode1L4",
                                                      "PickCube1Mode1L5", "PickCube1Mode1L10"};

}  // namespace

Mode1Gameplay& Mode1Player::game() const {
    return *gameplay;
}

// Each bus that wakes overwrites the shared instance, so it names the last one woken.
void Mode1Player::awake() {
    instance = this;
}

void Mode1Player::start() {
    // Taken before the early return, so every level has its start time.
    started_ = engine().time().time();
    const career::CareerLevel* level = career::career_level(PlaySelection::LevelNO);
    if (!level || !level->begins_with_boarding()) return;
    // These levels begin with boarding: the bus runs its level's start.
    game().set_clear_floor();
    game().log_entry_event();
    StartMyCoroutines();
}

// Shared by pick-ups and drop-offs: the drag brings the bus to rest while the driving controls are
// hidden.
void Mode1Player::stop_the_bus() {
    bus::set_drag(game_object(), bus::kStopDrag);
    game().Controlls->set_active(false);
    game().Race_Btn->set_active(false);
}

void Mode1Player::trigger_enter(const engine::Contact& contact) {
    engine::GameObject& trigger = *contact.other;
    std::string_view tag = contact.tag;
    Mode1Gameplay& g = game();

    // The tag only tells that a stop was reached; StartMyCoroutines picks the boarding by LevelNO.
    // Interpolation goes off for the glide that follows, and a later boarding step turns it on
    // again.
    auto pick_up = [&] {
        g.Race->sprite = g.Race_Sprite.at(0);
        stop_the_bus();
        bus::set_interpolation(false);
        StartMyCoroutines();
        engine().destroy(trigger);
    };
    for (std::string_view t : kPickUps)
        if (tag == t) pick_up();
    if (tag == "PickCube1Mode1L8" || tag == "PickCube2Mode1L8") {
        // Both flags are written at each stop so that exactly one is true: the second cube gives
        // false and true. They must be set before pick_up, whose StartMyCoroutines reads them.
        Pick1L8 = tag == "PickCube1Mode1L8";
        Pick2L8 = tag == "PickCube2Mode1L8";
        pick_up();
    }
    if (tag == "CutSceneCubeL3") {
        // Held until traffic_cutscene sets the driving drag, 12 seconds later.
        bus::set_drag(game_object(), bus::kHoldDrag);
        g.CutsceneL3->set_active(true);
        g.Trafficstop_Cubes->set_active(true);
        start_sequence(traffic_cutscene(), "TrafficCutscene");
        engine().destroy(trigger);
    }
    for (std::size_t n = 0; n < career::kCareerLevels.size(); ++n)
        if (tag == career::kCareerLevels[n].drop_off.tag) drop_off(int(n), trigger);
    for (const BarrierTrigger& b : kBarriers)
        if (tag == b.tag) set_anim(*(g.*b.barrier), "open", true);
    if (tag == "CheckpointM1") checkpoint(trigger);
    if (tag == "Torqueget" || tag == "torquelowcube") {
        auto* vehicle = game_object().get_component<kit::VehicleController>();
        if (!vehicle)
            throw engine::MissingReference("missing reference: the bus has no vehicle controller");
        vehicle->set_engine_torque(tag == "Torqueget" ? 1000 : 150);
    }
    for (const Announcement& a : kAnnouncements)
        if (tag == a.tag) {
            play(g.*a.sound);
            engine().destroy(trigger);
        }
    if (tag == "tollplaza") {
        bus::set_drag(game_object(), bus::kStopDrag);
        g.Toll_Panel->set_active(true);
        engine().destroy(trigger);
    }
}

// Each hit starts its own warning; the handle is not kept, so StopMyCoroutines does not cut it
// short.
void Mode1Player::collision_enter(const engine::Contact& contact) {
    if (contact.tag == "Warn") start_sequence(warning(), "Warning");
}

// The count before this checkpoint decides the event: with LevelNO 3 and a = 0 it is Checkpoint(4,
// 1), and a becomes 1. At the fifth, c is 4 and no event goes out, but the sound, coins and cash
// still come.
void Mode1Player::checkpoint(engine::GameObject& trigger) {
    Mode1Gameplay& g = game();
    int c = a;
    a = c + 1;
    if (c >= 0 && c < kCheckpointEvents)
        kit::log_event(engine(), events::Checkpoint(PlaySelection::LevelNO + 1, c + 1));
    engine().destroy(trigger);
    play(g.Checkpoint_Sound);
    g.of_bus(g.Coins).play();
    engine::Store& store = engine().store();
    cash::add(store, kCheckpointCash);
}

void Mode1Player::drop_off(int level_no, engine::GameObject& trigger) {
    const career::DropOff* row = &career::kCareerLevels[std::size_t(level_no)].drop_off;
    Mode1Gameplay& g = game();
    stop_the_bus();
    // A negative index in the row means there is nothing to hide or show.
    if (row->effect >= 0) G::at(g.Parking_Effect, row->effect)->set_active(false);
    if (row->marker >= 0) G::at(g.Park_Here, row->marker)->set_active(false);
    if (!row->keeps_seated) g.of_bus(g.Filled_Characters).set_active(false);
    if (row->first_walker >= 0) {
        const DropChar& riders = g.dropChars.at(std::size_t(G::bus_index()));
        set_active_range(riders.Drop_Characters, row->first_walker, row->last_walker, true);
    }
    if (row->interpolation_off) bus::set_interpolation(false);
    start_sequence((this->*row->sequence)(), row->sequence_name);
    engine().destroy(trigger);
    // The event carries the row's level, not the current one. If the row is limited to its own
    // level, row 3 met in LevelNO 5 logs nothing; otherwise it logs Complete(4).
    if (!row->event_only_in_its_level || PlaySelection::LevelNO == level_no)
        kit::log_event(engine(), events::Complete(level_no + 1));
}

// The cutscene camera is on from second 2 to 12, then the bus gets its driving drag; the scene
// itself goes at 22. These are plain engine waits, so stopping a boarding does not shorten them.
engine::Sequence Mode1Player::traffic_cutscene() {
    Mode1Gameplay& g = game();
    co_await engine::wait_seconds(2);
    g.CutsceneL3_Cam->set_active(true);
    g.Rcc_Cam->set_active(false);
    co_await engine::wait_seconds(10);
    g.Trafficstop_Cubes->set_active(false);
    g.Rcc_Cam->set_active(true);
    g.CutsceneL3_Cam->set_active(false);
    bus::set_drag(game_object(), bus::kCareerDriveDrag);
    co_await engine::wait_seconds(10);
    g.CutsceneL3->set_active(false);
}

engine::Sequence Mode1Player::warning() {
    play(game().Beep_Sound);
    co_await engine::wait_seconds(1);
    play(game().Aware_Sound);
}

REGISTER_CLASS(Mode1Player, "Mode1Player") {
    b.field("gameplay", &Mode1Player::gameplay)
        .field("transitionDuration", &Mode1Player::transitionDuration)
        .field("a", &Mode1Player::a)
        .field("isCoroutineRunning", &Mode1Player::isCoroutineRunning)
        .static_field("Pick1L8", &Mode1Player::Pick1L8.get())
        .static_field("Pick2L8", &Mode1Player::Pick2L8.get());
    b.command("StartMyCoroutines", &Mode1Player::StartMyCoroutines)
        .command("StopMyCoroutines", &Mode1Player::StopMyCoroutines);
    // The braced list has one element type, so each method in it must take no arguments and return
    // void like the others.
    for (auto [name, method] : {std::pair{"SkipPassengerL1", &Mode1Player::SkipPassengerL1},
                                std::pair{"SkipPassengerL2", &Mode1Player::SkipPassengerL2},
                                std::pair{"SkipPassengerL3", &Mode1Player::SkipPassengerL3},
                                std::pair{"SkipPassengerL4", &Mode1Player::SkipPassengerL4},
                                std::pair{"SkipPassengerL5", &Mode1Player::SkipPassengerL5},
                                std::pair{"SkipPassengerL6", &Mode1Player::SkipPassengerL6},
                                std::pair{"SkipPassengerL7", &Mode1Player::SkipPassengerL7},
                                std::pair{"SkipPassengerL8_1", &Mode1Player::SkipPassengerL8_1},
                                std::pair{"SkipPassengerL8_2", &Mode1Player::SkipPassengerL8_2},
                                std::pair{"SkipPassengerL9", &Mode1Player::SkipPassengerL9},
                                std::pair{"SkipPassengerL10", &Mode1Player::SkipPassengerL10}})
        b.command(name, method);
}

}  // namespace game
