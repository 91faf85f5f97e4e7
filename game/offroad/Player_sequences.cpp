// The stop scenes of the off-road levels. A boarding cuts to the bus's boarding camera, opens
// the door with the hazard lamps on, walks the stop's passengers in one after the other, closes
// the door, swings the camera back and hands the bus back to the driver; the twelve boardings
// share that shape, one row each of the boarding table (boarding_table.h). The mid-route drop-offs
// of LevelNO 5 and 9 and the final drop-offs are written out step by step; a final drop-off ends
// with the level's award.
#include <array>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "game/core/bus_handling.h"
#include "game/core/cash.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_objects.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "game/offroad/boarding_table.h"
#include "kit/path/path_follower.h"

namespace game {

namespace {

constexpr int kLevelCash = 700;
constexpr float kStep = 2;
constexpr float kBetweenWalkers = 1;

engine::GameObject& entry_of(const Player::Objects& array, int i) {
    return *Gameplay::at(array, i);
}

}  // namespace

// ---------------------------------------------------------------- building blocks

void Player::boarding_view() {
    const int idx = Gameplay::bus_index();
    Rcc_Cam->set_active(false);
    entry_of(cam, idx).set_active(true);
    set_anim(entry_of(playercam, idx), "forward", true);
}

void Player::door_open(bool close_false, bool sound) {
    Gameplay& g = game();
    engine::Animator& door = *Gameplay::at(driver_door, Gameplay::bus_index());
    door.set_bool("open", true);
    if (close_false) door.set_bool("close", false);
    if (sound) play(g.bus_door);
    g.of_bus(g.Ind_Light).set_active(true);
    play(g.Hazard_Sound);
}

void Player::door_close() {
    Gameplay& g = game();
    engine::Animator& door = *Gameplay::at(driver_door, Gameplay::bus_index());
    door.set_bool("close", true);
    door.set_bool("open", false);
    play(g.bus_door);
    g.of_bus(g.Ind_Light).set_active(false);
    g.Hazard_Sound->pause();
}

void Player::camera_back() {
    set_anim(entry_of(playercam, Gameplay::bus_index()), "back", true);
}

void Player::driving_view() {
    // Undoes the stop: the cameras are swapped, then the drag is lowered. The controls are left to
    // the caller, because some plans do not switch them on.
    entry_of(cam, Gameplay::bus_index()).set_active(false);
    Rcc_Cam->set_active(true);
    bus::set_drag(game_object(), bus::kOffroadDriveDrag);
}

// Sets the walker off: along entry _index of `paths`, or along the path it has when none.
void Player::walk(engine::GameObject& walker, const Gameplay::Paths* paths) {
    set_anim(walker, "Move", true);
    auto* follower = walker.get_component<kit::PathFollower>();
    if (!follower)
        throw engine::MissingReference("missing reference: " + walker.path() +
                                       " has no path follower");
    // A seated passenger getting off is shown as it stands up; a walker boarding hides at the
    // door, where a seated passenger appears in its place.
    walker.set_active(true);
    if (follower->at_end == kit::PathEnd::hide)
        follower->add_end_listener([this](kit::PathFollower&) { take_seat(); });
    follower->set_enabled(true);
    if (paths) follower->set_path(&game().of_bus(*paths));
}

const Player::Objects& Player::alighting() const {
    // Bus 0 takes character1 and bus 3 character4. The result refers to a member, so a scene can
    // hold it across its waits.
    static constexpr std::array<Objects Player::*, 4> kByBus = {
        &Player::character1, &Player::character2, &Player::character3, &Player::character4};
    const int idx = Gameplay::bus_index();
    if (idx < 0 || idx >= int(kByBus.size()))
        throw engine::MissingReference("missing reference: no alighting walkers of bus " +
                                       std::to_string(idx));
    return this->*kByBus[std::size_t(idx)];
}

const Player::Objects& Player::mid_route_alighting() const {
    // The names run two ahead of the bus index: bus 0 takes bus_character2, bus 3 bus_character5.
    static constexpr std::array<Objects Player::*, 4> kByBus = {
        &Player::bus_character2, &Player::bus_character3, &Player::bus_character4,
        &Player::bus_character5};
    const int idx = Gameplay::bus_index();
    if (idx < 0 || idx >= int(kByBus.size()))
        throw engine::MissingReference("missing reference: no mid-route walkers of bus " +
                                       std::to_string(idx));
    return this->*kByBus[std::size_t(idx)];
}

std::vector<engine::GameObject*> Player::seating_order() const {
    const Objects& riders = alighting();
    auto pick = [](const Objects& from, std::initializer_list<int> seats) {
        std::vector<engine::GameObject*> out;
        for (int i : seats)
            if (std::size_t(i) < from.size() && from[std::size_t(i)])
                out.push_back(from[std::size_t(i)].get());
        return out;
    };
    std::vector<engine::GameObject*> order;
    auto then = [&](std::vector<engine::GameObject*> more) {
        order.insert(order.end(), more.begin(), more.end());
    };
    // LevelNO 5 drops its bus's own pair mid-route and two riders at the end; LevelNO 9 drops
    // the first pair it took on mid-route, then four riders.
    if (PlaySelection::LevelNO == 5) {
        then(pick(mid_route_alighting(), {0, 1}));
        then(pick(riders, {1, 2}));
    } else if (PlaySelection::LevelNO == 9) {
        then(pick(bus_character2, {0, 1}));
        then(pick(riders, {0, 1, 2, 3}));
    } else {
        then(pick(riders, {0, 1, 2, 3}));
    }
    return order;
}

void Player::take_seat() {
    for (engine::GameObject* seated : seating_order())
        if (!seated->active_self()) {
            seated->set_active(true);
            return;
        }
}

// The level is won: the panel shows, the game falls silent and the award is stored.
void Player::complete() {
    complete_p->set_active(true);
    engine().system<engine::AudioMixer>().set_master_volume(0);
    engine::Store& store = engine().store();
    store.set_int(keys::levels(PlaySelection::LevelNO), 1);
    cash::add(store, kLevelCash);
}

// ---------------------------------------------------------------- boarding

engine::Sequence Player::boarding(const Boarding& plan) {
    Gameplay& g = game();
    const int idx = Gameplay::bus_index();
    co_await engine::wait_seconds(plan.wait_before_view);

    switch (plan.view) {
        case View::normal:
            boarding_view();
            break;
        case View::split:
            Rcc_Cam->set_active(false);
            entry_of(cam, idx).set_active(true);
            co_await engine::wait_seconds(kStep);
            set_anim(entry_of(playercam, idx), "forward", true);
            break;
        case View::forward_only:
            set_anim(entry_of(playercam, idx), "forward", true);
            break;
    }
    co_await engine::wait_seconds(kStep);

    door_open(plan.clears_close, plan.open_sound);
    co_await engine::wait_seconds(kStep);

    const Gameplay::Paths& paths = g.*plan.path;
    for (int k = 0; k < plan.walkers; ++k) {
        walk(entry_of(character, plan.first_walker + k), &paths);
        co_await engine::wait_seconds(k + 1 < plan.walkers ? kBetweenWalkers
                                                           : plan.wait_after_last_walker);
    }

    door_close();
    co_await engine::wait_seconds(plan.wait_after_door_closes);

    camera_back();
    co_await engine::wait_seconds(kStep);

    driving_view();
    if (plan.drive_safe) play(g.Drive_Safe);
    if (plan.panel >= 0) Gameplay::at(g.Instruct_pannel, plan.panel)->set_active(true);
    if (plan.controls) controlp->set_active(true);
}

engine::Sequence Player::LoadingL1() {
    return boarding(boarding_row("LoadingL1"));
}
engine::Sequence Player::LoadingL2() {
    return boarding(boarding_row("LoadingL2"));
}
engine::Sequence Player::Loading2L2() {
    return boarding(boarding_row("Loading2L2"));
}
engine::Sequence Player::LoadingL3() {
    return boarding(boarding_row("LoadingL3"));
}
engine::Sequence Player::LoadingL4() {
    return boarding(boarding_row("LoadingL4"));
}
engine::Sequence Player::LoadingL5() {
    return boarding(boarding_row("LoadingL5"));
}
engine::Sequence Player::LoadingL6() {
    return boarding(boarding_row("LoadingL6"));
}
engine::Sequence Player::LoadingL7() {
    return boarding(boarding_row("LoadingL7"));
}
engine::Sequence Player::LoadingL8() {
    return boarding(boarding_row("LoadingL8"));
}
engine::Sequence Player::Loading2L8() {
    return boarding(boarding_row("Loading2L8"));
}
engine::Sequence Player::LoadingL9() {
    return boarding(boarding_row("LoadingL9"));
}
engine::Sequence Player::LoadingL10() {
    return boarding(boarding_row("LoadingL10"));
}

// ---------------------------------------------------------------- drop-offs

// LevelNO 9's mid-route stop: two passengers alight, four board.
engine::Sequence Player::Loading2L10() {
    Gameplay& g = game();
    const int idx = Gameplay::bus_index();
    // The view cuts at 1 s, the door opens at 3, the pair leaves at 5 and 6, the four board from 9
    // to 12, the door closes at 17 and the bus drives again at 20.
    co_await engine::wait_seconds(1);

    boarding_view();
    co_await engine::wait_seconds(kStep);

    door_open(true, true);
    co_await engine::wait_seconds(kStep);

    walk(entry_of(bus_character2, 0), nullptr);
    co_await engine::wait_seconds(1);

    walk(entry_of(bus_character2, 1), nullptr);
    co_await engine::wait_seconds(3);

    // The trigger row showed this seated group on arrival; it is hidden three seconds after the
    // second alighting passenger sets off.
    entry_of(buscharacter2, idx).set_active(false);
    walk(entry_of(character, 38), &g.Path);
    co_await engine::wait_seconds(1);

    walk(entry_of(character, 39), &g.Path);
    co_await engine::wait_seconds(1);

    walk(entry_of(character, 40), &g.Path);
    co_await engine::wait_seconds(1);

    walk(entry_of(character, 41), &g.Path);
    co_await engine::wait_seconds(5);

    door_close();
    co_await engine::wait_seconds(1);

    set_forward(entry_of(playercam, idx), false);
    co_await engine::wait_seconds(kStep);

    driving_view();
    controlp->set_active(true);
}

// LevelNO 5's mid-route stop: the bus's own pair alights.
engine::Sequence Player::Loading2L6() {
    Gameplay& g = game();
    const int idx = Gameplay::bus_index();
    const Objects& pair = mid_route_alighting();
    co_await engine::wait_seconds(1);

    boarding_view();
    // Unlike in boarding(), the door opens in the same step as the cut, at 1 s, and the pair sets
    // off at 3 and 4.
    door_open(true, true);
    co_await engine::wait_seconds(kStep);

    walk(entry_of(pair, 0), &g.Path1);
    co_await engine::wait_seconds(1);

    walk(entry_of(pair, 1), &g.Path1);
    co_await engine::wait_seconds(4);

    door_close();
    co_await engine::wait_seconds(kStep);

    entry_of(buscharacter2, idx).set_active(false);
    camera_back();
    entry_of(cam, idx).set_active(false);
    Rcc_Cam->set_active(true);
    controlp->set_active(true);
    bus::set_drag(game_object(), bus::kOffroadDriveDrag);
}

// The final drop-off of every level but LevelNO 5. The door stays open, the boarding camera on
// and the bus held: the completion panel takes over.
engine::Sequence Player::Loading2() {
    Gameplay& g = game();
    const Objects& riders = alighting();
    // The view and door follow at 2 s, the four riders at 4, 5, 6 and 7, and completion at 10. The
    // riders share one path, so the one-second gaps keep them apart.
    co_await engine::wait_seconds(2);

    boarding_view();
    door_open(true, true);
    co_await engine::wait_seconds(kStep);

    walk(entry_of(riders, 0), &g.Path1);
    co_await engine::wait_seconds(1);

    walk(entry_of(riders, 1), &g.Path1);
    co_await engine::wait_seconds(1);

    walk(entry_of(riders, 2), &g.Path1);
    co_await engine::wait_seconds(1);

    walk(entry_of(riders, 3), &g.Path1);
    co_await engine::wait_seconds(3);

    // Matches the trigger row's show_by_bus step, which made this group visible on arrival.
    entry_of(bus_character, Gameplay::bus_index()).set_active(false);
    complete();
}

// LevelNO 5's final drop-off: the two passengers left aboard alight.
engine::Sequence Player::completeL6() {
    Gameplay& g = game();
    const Objects& riders = alighting();
    co_await engine::wait_seconds(2);

    boarding_view();
    door_open(true, true);
    co_await engine::wait_seconds(1);

    // Entries 1 and 2 are used, so the array needs at least three. They set off at 3 and 4 s, and
    // the level completes at 7.
    walk(entry_of(riders, 1), &g.Path1);
    co_await engine::wait_seconds(1);

    walk(entry_of(riders, 2), &g.Path1);
    co_await engine::wait_seconds(3);

    // No seated group is hidden first, because the complete5 row shows none.
    complete();
}

}  // namespace game
