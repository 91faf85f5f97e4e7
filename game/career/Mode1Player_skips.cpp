// The skips of the boardings: the skip button ends the level's boarding at once - walkers
// hidden, the seated figures shown, the bus and the controls handed back - as the level table's
// skip columns say (career_levels.h).
#include <array>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/career/career_levels.h"
#include "game/core/analytics_events.h"
#include "game/core/bus_handling.h"
#include "game/core/play_selection.h"
#include "game/core/scene_objects.h"
#include "game/world/MusicPlayer.h"
#include "kit/analytics/analytics.h"

namespace game {

using G = Mode1Gameplay;

// Runs one row of the level table. level_no must be 0 to 9, since career_level gives nullptr for
// other numbers and the result is used unchecked. A stop of 2 picks second_skip; other values pick
// skip.
void Mode1Player::skip(int level_no, int stop) {
    const career::CareerLevel& level = *career::career_level(level_no);
    const career::Skip& plan = stop == 2 ? level.second_skip : level.skip;
    Mode1Gameplay& g = game();
    g.Fast_Btn->set_active(false);
    set_door(g.of_bus(g.Bus_Door), false);
    StopMyCoroutines();
    bus::hand_back_in_city(game_object());
    (plan.engine_button ? g.Engine_Button1 : g.Controlls)->set_active(true);
    g.Race_Btn->set_active(true);
    g.of_bus(g.Player_Cam).set_active(false);
    // The camera's object and its component are switched separately: LevelNO 0 and 1 leave the
    // object as it was, while the component is enabled for every level.
    if (plan.shows_driving_camera) g.Rcc_Cam->set_active(true);
    bus::driving_camera(*g.Rcc_Cam).set_enabled(true);
    if (plan.hides_stop_camera) g.L3Pick_Cam->set_active(false);
    // Ranges include both ends: {4, 4} hides one figure, and the default {0, -1} none.
    set_active_range(g.Girl_Characters, plan.girls.first, plan.girls.last, false);
    set_active_range(g.Man_Characters, plan.men.first, plan.men.last, false);
    const std::array<const G::Objects*, 4> seated = {
        &g.Filled_Character_Bus1, &g.Filled_Character_Bus2, &g.Filled_Character_Bus3,
        &g.Filled_Character_Bus4};
    int bus_index = G::bus_index();
    // A bus index outside the four lists shows no seated figures, and the rest of the skip still
    // runs.
    if (bus_index >= 0 && bus_index < int(seated.size()))
        set_active_range(*seated[std::size_t(bus_index)], plan.seated.first, plan.seated.last,
                         true);
    if (plan.sets_bus_ahead) {
        // Interpolation is off while the body jumps to the pose, so the move isn't smoothed across
        // frames.
        bus::set_interpolation(false);
        if (engine::Rigidbody* body = bus::body(game_object())) {
            engine::GameObject& pose = *G::at(g.Playerget_Position, 1);
            body->place(pose.transform().position(), pose.transform().rotation());
        }
        bus::set_interpolation(true);
    }
    if (plan.starts_music)
        if (MusicPlayer* music = MusicPlayer::instance.get().get()) music->Play();
    // Counts from LevelNO, not from the row's label: LevelNO 1, labelled 3, logs 2.
    kit::log_event(engine(), events::AfterSkip(level_no + 1));
}

void Mode1Player::SkipPassengerL1() {
    skip(0, 1);
}
// The method's number is the label, the argument the LevelNO, so L3 passes 1 and L2 passes 9.
void Mode1Player::SkipPassengerL3() {
    skip(1, 1);
}
void Mode1Player::SkipPassengerL4() {
    skip(2, 1);
}
void Mode1Player::SkipPassengerL5() {
    skip(3, 1);
}
void Mode1Player::SkipPassengerL6() {
    skip(4, 1);
}
void Mode1Player::SkipPassengerL7() {
    skip(5, 1);
}
void Mode1Player::SkipPassengerL8_1() {
    skip(6, 1);
}
void Mode1Player::SkipPassengerL8_2() {
    skip(6, 2);
}
void Mode1Player::SkipPassengerL9() {
    skip(7, 1);
}
void Mode1Player::SkipPassengerL10() {
    skip(8, 1);
}
void Mode1Player::SkipPassengerL2() {
    skip(9, 1);
}

void Mode1Player::skip_current_level() {
    int n = PlaySelection::LevelNO;
    const career::CareerLevel* level = career::career_level(n);
    if (level && level->has_two_stops()) {
        // The flags are tested separately, the second after the first skip has run; with neither
        // set, nothing happens.
        if (Pick1L8) skip(n, 1);
        if (Pick2L8) skip(n, 2);
    } else if (level) {
        skip(n, 1);
    }
}

}  // namespace game
