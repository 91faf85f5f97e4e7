/*
 * Reacts to the trigger volumes an off-road bus drives into and starts the scene that belongs to
 * each. A table maps a volume's tag to an ordered list of steps and one sequence; trigger_enter
 * looks the tag up and carries the steps out on the bus, the markers and the volume itself. The
 * toll plaza, checkpoints and bridges are handled by name after the table. Levels that open at a
 * stop have no volume to enter, so start() launches their boarding directly. Drag set here holds
 * the bus until a boarding sequence or the toll panel sets the driving value again.
 */
#include "game/offroad/Player.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/core/bus_handling.h"
#include "game/core/play_selection.h"
#include "game/core/scene_objects.h"
#include "game/offroad/Gameplay.h"
#include "kit/vehicle/chase_camera.h"

namespace game {

namespace {

using P = Player;
using Array = Player::Objects Player::*;

// What a stop or drop-off volume does to the bus, the markers and itself, step by step.
enum class Act {
    stop,         // drag 5 and the driving controls hidden
    stop_gently,  // the same with drag 2
    show,         // entry `index` of `array` activated
    hide,         // ... deactivated
    show_by_bus,  // entry _index of `array` activated
    start,        // the row's sequence started
    retire,       // the volume destroyed
    disable,      // the volume's box collider disabled
};

// index is read only by show and hide; show_by_bus uses array alone. The remaining acts leave
// array null, so trigger_enter must not follow it for them.
struct Step {
    Act act;
    Array array = nullptr;
    int index = 0;
};

// Steps without data of their own, kept as constants so that a row reads as a list. In these free
// functions start means the step; inside Player's members the same name means Player::start().
constexpr Step stop{Act::stop}, stop_gently{Act::stop_gently}, start{Act::start},
    retire{Act::retire}, disable{Act::disable};
// The arrays are declared in the base PlayerScene, but a pointer to a base member converts to a
// pointer to a Player member, so &P::nextpath fits Array.
constexpr Step show(Array a, int i) {
    return {Act::show, a, i};
}
constexpr Step hide(Array a, int i) {
    return {Act::hide, a, i};
}
// The table is shared by all buses, so the entry cannot be fixed here; it is picked from
// Gameplay::bus_index() when the step runs, and the 0 goes unused.
constexpr Step show_by_bus(Array a) {
    return {Act::show_by_bus, a, 0};
}

// The sequence runs only where the steps contain start, and its place in the list decides what
// happens before it. The tag is a view, so it must point to text that outlives the table, as the
// literals below do.
struct TriggerRow {
    std::string_view tag;
    std::vector<Step> steps;
    engine::Sequence (Player::*sequence)();
    const char* name;
};

// The final drop-offs of most levels: marker off, the seated passengers shown, the drop-off.
TriggerRow drop_off(std::string_view tag, int marker) {
    // The marker index belongs to the route, while the passengers shown depend on the bus:
    // "complete3" with bus 1 hides complete_anim[3] and shows bus_character[1]. Disabling the
    // collider at the end keeps the bus from setting off the drop-off twice.
    return {tag,
            {stop, hide(&P::complete_anim, marker), show_by_bus(&P::bus_character), start, disable},
            &Player::Loading2,
            "Loading2"};
}
// The same, the volume also destroyed before the drop-off starts.
TriggerRow drop_off_retired(std::string_view tag, int marker) {
    return {tag,
            {stop, hide(&P::complete_anim, marker), show_by_bus(&P::bus_character), retire, start,
             disable},
            &Player::Loading2,
            "Loading2"};
}
// For boarding stops that change nothing but their own marker: "animcubeL4" hides parking_anim[3],
// starts LoadingL4 and removes the volume.
TriggerRow stop_at(std::string_view tag, int marker, engine::Sequence (Player::*sequence)(),
                   const char* name) {
    return {tag, {stop, hide(&P::parking_anim, marker), start, retire}, sequence, name};
}

// In the order the tags are compared.
const std::vector<TriggerRow>& trigger_table() {
    // Built on the first call and then shared; it holds pointers to members rather than objects,
    // so each Player applies a row to its own arrays. Tags are compared whole, so "complete" does
    // not match "complete1". The number in a tag is not always the marker index: "complete9" uses
    // marker 8 and "complete10" marker 9.
    static const std::vector<TriggerRow> kTable = {
        {"animcubeL1",
         {stop_gently, hide(&P::parking_anim, 0), hide(&P::previouspath, 0),
          show(&P::complete_anim, 0), start, show(&P::nextpath, 0), retire},
         &Player::LoadingL1,
         "LoadingL1"},
        drop_off("complete", 0),
        drop_off("complete1", 1),
        drop_off("complete2", 2),
        drop_off("complete3", 3),
        drop_off("complete4", 4),
        {"complete5",
         {stop, hide(&P::complete_anim, 5), start, disable},
         &Player::completeL6,
         "completeL6"},
        drop_off("complete6", 6),
        drop_off_retired("complete7", 7),
        drop_off_retired("complete9", 8),
        drop_off("complete10", 9),
        {"animcubeL2",
         {stop, hide(&P::previouspath, 1), show(&P::nextpath, 1), hide(&P::parking_anim, 1),
          show(&P::next_parking, 0), start, retire},
         &Player::LoadingL2,
         "LoadingL2"},
        {"animcube2L2",
         {stop, hide(&P::previouspath, 2), show(&P::nextpath, 2), hide(&P::next_parking, 0),
          show(&P::complete_anim, 1), start, retire},
         &Player::Loading2L2,
         "Loading2L2"},
        {"animcubeL3",
         {stop, hide(&P::previouspath, 3), show(&P::nextpath, 3), hide(&P::parking_anim, 2),
          show(&P::complete_anim, 2), start, retire},
         &Player::LoadingL3,
         "LoadingL3"},
        stop_at("animcubeL4", 3, &Player::LoadingL4, "LoadingL4"),
        stop_at("animcubeL5", 4, &Player::LoadingL5, "LoadingL5"),
        stop_at("animcubeL6", 5, &Player::LoadingL6, "LoadingL6"),
        {"animcube2L6",
         {stop, show_by_bus(&P::buscharacter2), hide(&P::parking_anim, 6), start, retire},
         &Player::Loading2L6,
         "Loading2L6"},
        stop_at("animcubeL8", 7, &Player::LoadingL8, "LoadingL8"),
        stop_at("animcube2L8", 8, &Player::Loading2L8, "Loading2L8"),
        {"animcube1L10",
         {stop, hide(&P::parking_anim, 9), hide(&P::previouspath, 4), show(&P::nextpath, 4),
          show_by_bus(&P::buscharacter2), retire, start},
         &Player::Loading2L10,
         "Loading2L10"},
    };
    return kTable;
}

// On a bridge the chase camera sits lower and slightly further back, 20 and 3 against 18 and 7 on
// the road.
constexpr float kBridgeDistance = 20, kBridgeHeight = 3;
constexpr float kRoadDistance = 18, kRoadHeight = 7;

const Player::Object& entry(const Player::Objects& array, int i) {
    return Gameplay::at(array, i);
}

engine::BoxCollider& box_of(engine::GameObject& volume) {
    auto* box = volume.get_component<engine::BoxCollider>();
    if (!box)
        throw engine::MissingReference("missing reference: " + volume.path() +
                                       " has no box collider");
    return *box;
}

// An unset rcccam and a rig lacking the component end in the same error, so check both when it
// appears.
kit::ChaseCamera& chase(const Gameplay& g) {
    auto* rig = g.rcccam ? g.rcccam->get_component<kit::ChaseCamera>() : nullptr;
    if (!rig) throw engine::MissingReference("missing reference: rcccam has no chase camera");
    return *rig;
}

}  // namespace

Gameplay& Player::game() const {
    if (!Game) throw engine::MissingReference("missing reference: Player.Game");
    return *Game;
}

// Levels 7, 9 and 10 open at their stop: the boarding camera films from the start.
void Player::start() {
    engine().time().set_target_frame_rate(0);
    struct Opening {
        int level_no;
        engine::Sequence (Player::*sequence)();
        const char* name;
    };
    // LevelNO counts from zero, so 6 is level 7 and goes with LoadingL7. Any other level matches
    // no row and starts with its cameras and drag untouched.
    static constexpr std::array<Opening, 3> kOpenings = {{
        {6, &Player::LoadingL7, "LoadingL7"},
        {8, &Player::LoadingL9, "LoadingL9"},
        {9, &Player::LoadingL10, "LoadingL10"},
    }};
    for (const Opening& o : kOpenings) {
        if (PlaySelection::LevelNO != o.level_no) continue;
        // boarding() first waits and only then takes its own view, so the cameras are switched
        // here; otherwise the chase camera would show during that wait.
        Rcc_Cam->set_active(false);
        Gameplay::at(cam, Gameplay::bus_index())->set_active(true);
        // Held until the boarding's driving view lets it go: the door is open and passengers
        // walk in.
        bus::set_drag(game_object(), bus::kHoldDrag);
        start_sequence((this->*o.sequence)(), o.name);
    }
}

void Player::trigger_enter(const engine::Contact& contact) {
    engine::GameObject& volume = *contact.other;
    // Rows made by drop_off_retired destroy the volume and then reach disable. This reference is
    // what lets that later step see that the object is gone.
    engine::Ref<engine::GameObject> alive = &volume;
    const std::string_view tag = contact.tag;
    // The loop does not stop at a match. Each tag occurs once in the table, so one row runs at
    // most; a second row with the same tag would run as well.
    for (const TriggerRow& row : trigger_table()) {
        if (tag != row.tag) continue;
        // Order matters, as each step acts at once. For "animcube1L10" with bus 2: stop drag,
        // controls hidden, parking_anim[9] and previouspath[4] off, nextpath[4] on,
        // buscharacter2[2] on, the volume destroyed, then Loading2L10 started.
        for (const Step& s : row.steps) {
            switch (s.act) {
                case Act::stop:
                case Act::stop_gently:
                    bus::set_drag(game_object(),
                                  s.act == Act::stop ? bus::kStopDrag : bus::kFirstOffroadStopDrag);
                    // With the controls hidden Gameplay::driving() is false, so the horn, engine
                    // and lamp commands are held back as well.
                    controlp->set_active(false);
                    break;
                case Act::show:
                case Act::hide:
                    entry(this->*s.array, s.index)->set_active(s.act == Act::show);
                    break;
                case Act::show_by_bus:
                    entry(this->*s.array, Gameplay::bus_index())->set_active(true);
                    break;
                case Act::start:
                    // The table's sequences take nothing from the volume, so a row may retire it
                    // before or after this step.
                    start_sequence((this->*row.sequence)(), row.name);
                    break;
                case Act::retire:
                    engine().destroy(volume);
                    break;
                case Act::disable:
                    // A volume already destroyed has nothing left to disable.
                    if (alive) box_of(volume).set_enabled(false);
                    break;
            }
        }
    }
    // None of these three tags is in the table, so such a volume skips the loop's steps and is
    // handled here alone.
    if (tag == "tollplaza") toll_plaza(volume);
    if (tag == "Checkpoint") checkpoint(volume);
    if (tag == "Bridgecam") {
        // The volume is neither destroyed nor disabled, so the view changes again at every
        // crossing.
        kit::ChaseCamera& rig = chase(game());
        rig.set_distance(kBridgeDistance);
        rig.set_height(kBridgeHeight);
    }
}

// Puts back the fixed road values, not those in force on entry. If the rig's normal distance or
// height changes, kRoadDistance and kRoadHeight have to follow.
void Player::trigger_exit(const engine::Contact& contact) {
    if (contact.tag != "Bridgecam") return;
    kit::ChaseCamera& rig = chase(game());
    rig.set_distance(kRoadDistance);
    rig.set_height(kRoadHeight);
}

// The bus waits at the booth, controls still on screen, until the toll panel's OK.
void Player::toll_plaza(engine::GameObject& volume) {
    // Gameplay::OK() replaces this drag with the driving value. The volume is destroyed below so
    // that the panel cannot open a second time at the same booth.
    bus::set_drag(game_object(), bus::kStopDrag);
    game().toll_pannel->set_active(true);
    engine().destroy(volume);
}

void Player::checkpoint(engine::GameObject& volume) {
    // Children are found by position, so the checkpoint object needs at least three, and
    // reordering them changes what lights up. Child 0 is left alone.
    volume.transform().child(1).game_object().set_active(true);
    volume.transform().child(2).game_object().set_active(true);
    // Must be set before the sequence starts, because CheckPoint() takes no argument and finds its
    // object through this field.
    Checkpoint = &volume;
    play(game().checkpoint_sound);
    // Only the collider goes now, which prevents a second trigger; the object stays visible with
    // its two children until CheckPoint() hides it a second later.
    box_of(volume).set_enabled(false);
    start_sequence(CheckPoint(), "CheckPoint");
}

// Retires the checkpoint passed last, whichever started this.
engine::Sequence Player::CheckPoint() {
    co_await engine::wait_seconds(1);
    // Tested after the wait, since the object may have gone in the meantime. It also catches the
    // sequence being started by name before any checkpoint was passed.
    if (!Checkpoint) throw engine::MissingReference("missing reference: Player.Checkpoint");
    Checkpoint->set_active(false);
}

// Ten times the drag that Down() sets, though both are far below the 5 that holds a bus at a stop.
void Player::Up() {
    bus::set_drag(game_object(), 0.1f);
}
void Player::Down() {
    bus::set_drag(game_object(), 0.01f);
}

// Registers members under text names, including those inherited from PlayerScene. A new field
// needs an entry here too, and renaming a member does not change its registered name.
REGISTER_CLASS(Player, "Player") {
    b.field("Game", &Player::Game)
        .field("Rcc_Cam", &Player::Rcc_Cam)
        .field("controlp", &Player::controlp)
        .field("complete_p", &Player::complete_p)
        .field("Checkpoint", &Player::Checkpoint)
        .field("cam", &Player::cam)
        .field("playercam", &Player::playercam)
        .field("driver_door", &Player::driver_door)
        .field("bus_character", &Player::bus_character)
        .field("buscharacter2", &Player::buscharacter2)
        .field("parking_anim", &Player::parking_anim)
        .field("complete_anim", &Player::complete_anim)
        .field("next_parking", &Player::next_parking)
        .field("nextpath", &Player::nextpath)
        .field("previouspath", &Player::previouspath)
        .field("character", &Player::character)
        .field("character1", &Player::character1)
        .field("character2", &Player::character2)
        .field("character3", &Player::character3)
        .field("character4", &Player::character4)
        .field("bus_character2", &Player::bus_character2)
        .field("bus_character3", &Player::bus_character3)
        .field("bus_character4", &Player::bus_character4)
        .field("bus_character5", &Player::bus_character5);
    b.command("Up", &Player::Up).command("Down", &Player::Down);
    using S = engine::Sequence (Player::*)();
    // Only the first pair spells out its type; the list's element type is deduced from it, which
    // lets the others be bare braces. The names equal those passed to start_sequence above, so
    // keep the two in step.
    for (auto [name, method] : {std::pair<const char*, S>{"CheckPoint", &Player::CheckPoint},
                                {"LoadingL1", &Player::LoadingL1},
                                {"LoadingL2", &Player::LoadingL2},
                                {"LoadingL3", &Player::LoadingL3},
                                {"LoadingL4", &Player::LoadingL4},
                                {"LoadingL5", &Player::LoadingL5},
                                {"LoadingL6", &Player::LoadingL6},
                                {"LoadingL7", &Player::LoadingL7},
                                {"LoadingL8", &Player::LoadingL8},
                                {"LoadingL9", &Player::LoadingL9},
                                {"LoadingL10", &Player::LoadingL10},
                                {"Loading2L2", &Player::Loading2L2},
                                {"Loading2L8", &Player::Loading2L8},
                                {"Loading2L6", &Player::Loading2L6},
                                {"Loading2L10", &Player::Loading2L10},
                                {"Loading2", &Player::Loading2},
                                {"completeL6", &Player::completeL6}})
        b.sequence(name, method);
}

}  // namespace game
