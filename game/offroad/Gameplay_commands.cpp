// The buttons of the off-road driving screen, pause panel, toll panel and completion panel.
#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/input/commands.h"
#include "engine/physics/rigidbody.h"
#include "game/common/driving_commands.h"
#include "game/common/sound_bank.h"
#include "game/core/bus_handling.h"
#include "game/core/driving_keys.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/core/scene_objects.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "kit/device/device_services.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace {

// Top speeds in km/h of bus[0] to bus[3].
constexpr int kX1[4] = {100, 160, 160, 180};
// Entries line up with kX1, so bus[0] goes from 100 to 200 and bus[3] from 180 to 280.
// set_top_speeds takes an array of exactly four, so both tables must keep that length.
constexpr int kX2[4] = {200, 240, 260, 280};

// Throws with the bus's path instead of handing back null, so callers can use the result without a
// check.
engine::Rigidbody& body_of(engine::GameObject& bus) {
    engine::Rigidbody* body = bus::body(bus);
    if (!body) throw engine::MissingReference("missing reference: " + bus.path() + " has no body");
    return *body;
}

}  // namespace

void Gameplay::set_kinematic(bool kinematic) {
    body_of(selected_bus()).set_kinematic(kinematic);
}

namespace {

// An unset reference counts as not shown, and so does a panel that is active itself but sits under
// an inactive parent.
bool up(const engine::Ref<engine::GameObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

// The completion panel is reached through the selected bus's Player, the other panels through this
// object. Pausep is left out on purpose of the test: the pause command has to tell a paused level
// from a covered one.
bool Gameplay::covered() const {
    const Player* player = selected_bus().get_component<Player>();
    if (player && up(player->complete_p)) return true;
    return up(blackpannel) || up(Loadingp) || up(Loadingp2);
}

// Player hides controlp at its stops and drop-offs, so this turns false there and stays false
// until the controls are shown again. A bus without a Player never counts as driven.
bool Gameplay::driving() const {
    const Player* player = selected_bus().get_component<Player>();
    return player && up(player->controlp) && !up(Pausep) && !covered();
}

// Escape pauses while nothing covers the level and resumes while paused; the horn, the engine's
// button and the lamps answer while the bus is driven.
void Gameplay::register_commands() {
    engine::Commands& c = engine().system<engine::Commands>();
    engine::GameObject& owner = game_object();
    c.set(std::string(commands::pause), owner, [this] {
        // The paused test comes before covered(), so the key can still resume if a panel came up
        // during the pause. The result is true only when the pause state was changed.
        if (up(Pausep)) {
            resume();
            return true;
        }
        if (covered()) return false;
        pause();
        return true;
    });
    set_driving_commands(c, owner,
                         {.driving = [this] { return driving(); },
                          .horn = [this] { horn(); },
                          .lamps_lit = [this] { return of_bus(Headlights).active_self(); },
                          .lamps_on = [this] { HeadlightON(); },
                          .lamps_off = [this] { HeadlightOFF(); }});
    c.set(std::string(commands::engine), owner,
          only_while_driving([this] { return driving(); }, [this] { enginestart(); }));
}

// Pausing stops and mutes the bus but leaves time running.
void Gameplay::pause() {
    set_master_volume(0);
    set_kinematic(true);
    Pausep->set_active(true);
}

// Undoes pause() but leaves the drag alone, so a bus that was being held at a stop is still held
// afterwards.
void Gameplay::resume() {
    Pausep->set_active(false);
    set_kinematic(false);
    set_master_volume(1);
    // pause() does not touch the time scale, so this matters only when something else has changed
    // it.
    engine().time().set_time_scale(1);
}

void Gameplay::home() {
    start_sequence(Main(), "Main");
}

void Gameplay::Restart() {
    engine().load_scene(scenes::Gameplay2);
}

void Gameplay::Nextlevel() {
    // LevelNO counts from zero: with 10 levels, 8 moves on to 9, and at 9 the test 9 < 9 fails and
    // nothing happens. The cast keeps an empty list at -1, where unsigned arithmetic would wrap to
    // a huge number.
    if (PlaySelection::LevelNO < int(levels.size()) - 1) {
        PlaySelection::LevelNO = PlaySelection::LevelNO + 1;
        // The same scene is loaded again; the level number is set first so that the new load finds
        // it.
        engine().load_scene(engine().active_scene().build_index());
    }
}

// The choice is both stored and applied to the kit at once: 0 stands for the touch buttons, 1 for
// the steering wheel.
void Gameplay::Touch() {
    engine().store().set_int(keys::MobileControl, 0);
    kit::VehicleKit::instance().set_control_type(kit::ControlType::touch_buttons);
}

void Gameplay::Steering() {
    engine().store().set_int(keys::MobileControl, 1);
    kit::VehicleKit::instance().set_control_type(kit::ControlType::steering_wheel);
}

void Gameplay::enginestart() {
    play(seatbelt_alert);
}
void Gameplay::seatbelt() {
    seatbelt_alert->pause();
}
void Gameplay::ButtenSound() {
    play(Butten_Sound);
}
void Gameplay::horn() {
    sounds::sound_horn(horn_sound);
}
void Gameplay::horn1() {
    sounds::sound_horn(horn_sound1);
}

void Gameplay::HeadlightON() {
    of_bus(Headlights).set_active(true);
}
void Gameplay::HeadlightOFF() {
    of_bus(Headlights).set_active(false);
}

// The wiper object itself stays as it is; only its animator and the sound are switched.
void Gameplay::VipersON() {
    animator(of_bus(viper)).set_enabled(true);
    play(Wiper_sound);
}
void Gameplay::VipersOFF() {
    animator(of_bus(viper)).set_enabled(false);
    Wiper_sound->pause();
}

// Releases the bus the toll plaza holds.
void Gameplay::OK() {
    bus::set_drag(selected_bus(), bus::kOffroadDriveDrag);
}

// Applies to the first four buses, not just the selected one. Missing entries, empty slots and
// buses without a controller are skipped.
void Gameplay::set_top_speeds(const int (&speeds)[4]) {
    for (std::size_t k = 0; k < 4; ++k) {
        if (k >= bus.size() || !bus[k]) continue;
        if (auto* vehicle = bus[k]->get_component<kit::VehicleController>())
            vehicle->set_top_speed(float(speeds[k]));
    }
}

void Gameplay::X1() {
    set_top_speeds(kX1);
}
void Gameplay::X2() {
    set_top_speeds(kX2);
}

void Gameplay::completeAD1() {
    engine().system<kit::DeviceServices>().open_url(complete_ad1_url);
}
void Gameplay::completeAD2() {
    engine().system<kit::DeviceServices>().open_url(complete_ad2_url);
}

}  // namespace game
