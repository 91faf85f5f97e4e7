// The commands of a city level's driving screen, pause panel and completion panel, and the
// loading sequences that precede a scene change.
#include <array>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/commands.h"
#include "game/ads/AdsController.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/common/driving_commands.h"
#include "game/common/sound_bank.h"
#include "game/core/analytics_events.h"
#include "game/core/bus_handling.h"
#include "game/core/driving_keys.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/core/scene_objects.h"
#include "game/world/RandomMusic.h"
#include "kit/analytics/analytics.h"
#include "kit/device/device_services.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace {

// Time the ad panel stays up before the next scene is loaded; the ways out through loading() share
// it.
constexpr double kLoadingSeconds = 4;
// Time scale set by Fast(). Resume() goes back to 1, not to the earlier scale, so pausing during
// the fast-forward ends it.
constexpr float kFastForward = 3;

// The two limits that X1 and X2 hand to the vehicle controller, one pair of presets for each bus.
struct SpeedPreset {
    float top_speed, torque;
};
// By _index: X1, then X2.
constexpr std::array<std::array<SpeedPreset, 2>, 4> kSpeedPresets = {{
    {{{100, 200}, {200, 300}}},
    {{{160, 200}, {240, 400}}},
    {{{160, 200}, {260, 300}}},
    {{{180, 200}, {280, 400}}},
}};

// The level number as the player counts it: LevelNO 5 gives 6.
int shown_level() {
    return PlaySelection::LevelNO + 1;
}

}  // namespace

// A string_view does not own its text, so the name is copied into the coroutine's own frame; the
// load after the wait then does not depend on what the caller passed.
engine::Sequence Mode1Gameplay::loading(std::string_view scene) {
    std::string name(scene);
    co_await engine::wait_seconds(kLoadingSeconds);
    engine().load_scene(name);
}

namespace {

// False for an empty reference and also for an object that is active itself but hidden by an
// inactive parent.
bool up(const engine::Ref<engine::GameObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

// Pause_Panel is left out on purpose of the key handling: the pause key must tell a paused level,
// which it resumes, from a covered one, where it does nothing.
bool Mode1Gameplay::covered() const {
    return up(Comp_Panel) || up(Control_Panel) || up(Ad_Panel) || up(Black_Panel);
}

// The first level's intro leaves the pedals' panel up while the driver is not aboard yet: the
// keys wait for the intro's end, or the engine key would start the engine the intro then stops.
bool Mode1Gameplay::driving() const {
    // Control_panel counts as the driving controls here, while Control_Panel, with a capital P, is
    // one of the covers tested in covered().
    return (up(Controlls) || up(Control_panel)) && !sequence_running(activeCoroutine) &&
           !up(Pause_Panel) && !covered();
}

// Escape pauses while nothing covers the level and resumes while paused; the horn, the engine and
// the lamps answer while the bus is driven. While the opening shows its engine button, the engine
// key does what that button does: starts the engine, and the button goes.
void Mode1Gameplay::register_commands() {
    engine::Commands& c = engine().system<engine::Commands>();
    engine::GameObject& owner = game_object();
    // The handler returns true when it acted on the key and false when it did not. The paused case
    // is tested first, so a paused level can be resumed whatever else is showing.
    c.set(std::string(commands::pause), owner, [this] {
        if (up(Pause_Panel)) {
            Resume();
            return true;
        }
        if (covered()) return false;
        Pause();
        return true;
    });
    // The functions are evaluated when a key is used, so they follow the current state and bus.
    // Whether the lamps are lit is read from the Headlights object itself, which keeps the key in
    // step with the on-screen buttons without a separate flag.
    set_driving_commands(c, owner,
                         {.driving = [this] { return driving(); },
                          .horn = [this] { Horn(); },
                          .lamps_lit = [this] { return of_bus(Headlights).active_self(); },
                          .lamps_on = [this] { HeadlightON(); },
                          .lamps_off = [this] { HeadlightOFF(); }});
    c.set(std::string(commands::engine), owner, [this] {
        // Has to come before the driving() test, which is false while an opening runs and would
        // swallow the key.
        if (up(Engine_Button1) && !up(Pause_Panel) && !covered()) {
            Engine_ON();
            Engine_Button1->set_active(false);
            return true;
        }
        if (!driving()) return false;
        // Without an active vehicle this falls to Engine_ON(), which then does nothing; the key
        // still counts as handled.
        kit::VehicleController* v = bus::active_vehicle();
        if (v && v->engine_running())
            Engine_OFF();
        else
            Engine_ON();
        return true;
    });
}

// Time stands still until Resume(), Restart() or Pause_Home() sets the scale back to 1.
void Mode1Gameplay::Pause() {
    kit::log_event(engine(), events::Pause(shown_level()));
    engine().time().set_time_scale(0);
    Pause_Panel->set_active(true);
}

void Mode1Gameplay::Resume() {
    engine().time().set_time_scale(1);
    Pause_Panel->set_active(false);
    kit::log_event(engine(), events::PauseToResume(shown_level()));
}

void Mode1Gameplay::Restart() {
    engine().time().set_time_scale(1);
    engine().load_scene(engine().active_scene().build_index());
}

// Ad_Panel stays up during the wait and makes covered() true, so pause, engine, horn and lamp keys
// do nothing until the garage is loaded.
void Mode1Gameplay::Pause_Home() {
    kit::log_event(engine(), events::PauseToHome(shown_level()));
    engine().time().set_time_scale(1);
    Ad_Panel->set_active(true);
    Pause_Panel->set_active(false);
    start_sequence(loading(scenes::Garage), "PauseHomeLoading");
}

void Mode1Gameplay::Home() {
    kit::log_event(engine(), events::CompleteToHome(shown_level()));
    engine().time().set_time_scale(1);
    Ad_Panel->set_active(true);
    Comp_Panel->set_active(false);
    start_sequence(loading(scenes::Garage), "HomeLoading");
}

// Advances LevelNO first, so n is both the new index and the number of the level just finished.
// Finishing the first level gives n = 1 and logs 1; n = 6 logs 6 and 7; n = 7 logs 8 and n = 9
// logs 10. At n = 10 nothing is logged.
void Mode1Gameplay::Next_Level() {
    int n = PlaySelection::LevelNO = PlaySelection::LevelNO + 1;
    // The completion-to-next names of the levels just finished; after level 6 the level-7 name
    // follows, and from level 7 on the names run one ahead.
    if (n >= 1 && n <= 5) kit::log_event(engine(), events::CompleteToNext(n));
    if (n == 6) {
        kit::log_event(engine(), events::CompleteToNext(6));
        kit::log_event(engine(), events::CompleteToNext(7));
    }
    if (n >= 7 && n <= 9) kit::log_event(engine(), events::CompleteToNext(n + 1));
    // After the tenth level there is no next one: the garage is loaded at once, without ad panel
    // or wait, and LevelNO is left at 10.
    if (n > 9) {
        engine().load_scene(scenes::Garage);
        return;
    }
    engine::log_info(std::to_string(n));
    Comp_Panel->set_active(false);
    LoadingNext();
}

// Loads the gameplay scene by name; which level it becomes is decided by LevelNO, so that must be
// set before this is called.
void Mode1Gameplay::LoadingNext() {
    Ad_Panel->set_active(true);
    start_sequence(loading(scenes::GamePlay), "NextLoading");
}

// Leaves LevelNO untouched, so the level already selected is the one that loads.
void Mode1Gameplay::NextFrom_Control() {
    Control_Panel->set_active(false);
    Ad_Panel->set_active(true);
    start_sequence(loading(scenes::GamePlay), "ControlPanelLoading");
}

void Mode1Gameplay::Skip_Button() {
    engine::Network network = engine().device().network;
    // Without a network no ad can be fetched, so the skip is granted directly, and no skip event
    // is logged.
    if (network == engine::Network::none) {
        SkipNOAD();
        return;
    }
    kit::log_event(engine(), events::Skip(shown_level()));
    // The skip itself is the reward of a rewarded interstitial; without the ad facade no reward
    // is ever granted and the boarding goes on.
    AdsController* ads = AdsController::Instance.get().get();
    if (!ads) return;
    Mode1Player& player = bus_player();
    // This level boards in two stages, and the flag that is set decides which one is skipped; with
    // neither set nothing happens. The names say L8 although LevelNO is 6, shown to the player as
    // level 7.
    if (PlaySelection::LevelNO == 6) {
        if (player.Pick1L8)
            ads->ShowRewardedInterstitialAd_Admob(
                0, weak_callback(player, &Mode1Player::SkipPassengerL8_1));
        if (player.Pick2L8)
            ads->ShowRewardedInterstitialAd_Admob(
                0, weak_callback(player, &Mode1Player::SkipPassengerL8_2));
        return;
    }
    ads->ShowRewardedInterstitialAd_Admob(0,
                                          weak_callback(player, &Mode1Player::skip_current_level));
}

// Goes through the general skip for all levels, without the stage flags tested in Skip_Button().
void Mode1Gameplay::SkipNOAD() {
    bus_player().skip_current_level();
}

// The speed-up does not depend on the ad: without the facade time still runs faster.
void Mode1Gameplay::Fast() {
    engine().time().set_time_scale(kFastForward);
    if (AdsController* ads = AdsController::Instance.get().get()) ads->ShowInterstitialAd_Admob(0);
}

void Mode1Gameplay::Down() {
    Race_Panel->set_active(false);
}

// Gives the bus the same driving drag as Engine_ON(), without touching the engine.
void Mode1Gameplay::TollOK() {
    bus::set_drag(bus(), bus::kCareerDriveDrag);
}

// Only switches interpolation on, despite its name; the engine itself is started by Engine_ON().
void Mode1Gameplay::Start_Engine() {
    bus::set_interpolation(true);
}

// Starting the engine and lowering the hold go together: Engine_OFF() leaves the bus on the hold
// drag, which has to be replaced before it drives on. Without an active vehicle nothing happens.
void Mode1Gameplay::Engine_ON() {
    if (kit::VehicleController* v = bus::active_vehicle()) {
        v->start_engine();
        bus::set_drag(v->game_object(), bus::kCareerDriveDrag);
    }
}

void Mode1Gameplay::Engine_OFF() {
    if (kit::VehicleController* v = bus::active_vehicle()) {
        v->kill_engine();
        bus::set_drag(v->game_object(), bus::kHoldDrag);
    }
}

void Mode1Gameplay::Horn() {
    sounds::sound_horn(Horn_sound);
}

// Changes the pedal's picture and does not itself drive the bus. Entry 1 is the pressed picture;
// at() throws if the list is shorter. In the first level each press is logged.
void Mode1Gameplay::Race_Down() {
    Race->sprite = Race_Sprite.at(1);
    if (level_no() == 0) kit::log_event(engine(), events::UPressLVL1_race);
}
void Mode1Gameplay::Race_Up() {
    Race->sprite = Race_Sprite.at(0);
}
void Mode1Gameplay::Brake_Down() {
    Brake->sprite = Brake_Sprite.at(1);
}
void Mode1Gameplay::Brake_Up() {
    Brake->sprite = Brake_Sprite.at(0);
}

// For example, bus 1 gets top speed 240 and torque 400 from X2, and 160 and 200 from X1. A bus
// index beyond the table leaves the vehicle as it is, whereas a bus without a controller throws.
void Mode1Gameplay::apply_speed_preset(bool second) {
    int i = bus_index();
    if (i < 0 || i >= int(kSpeedPresets.size())) return;
    auto* vehicle = bus().get_component<kit::VehicleController>();
    if (!vehicle)
        throw engine::MissingReference("missing reference: the bus has no vehicle controller");
    const SpeedPreset& p = kSpeedPresets[std::size_t(i)][second ? 1 : 0];
    vehicle->set_top_speed(p.top_speed);
    vehicle->set_engine_torque(p.torque);
}

void Mode1Gameplay::X1() {
    apply_speed_preset(false);
}
void Mode1Gameplay::X2() {
    apply_speed_preset(true);
}

void Mode1Gameplay::HeadlightON() {
    of_bus(Headlights).set_active(true);
}
void Mode1Gameplay::HeadlightOFF() {
    of_bus(Headlights).set_active(false);
}
// Does not clear the left and right indicators, whereas switching on either of those clears this
// one.
void Mode1Gameplay::IndicatorOn() {
    of_bus(Indicator).set_active(true);
}
void Mode1Gameplay::IndicatorOff() {
    of_bus(Indicator).set_active(false);
}

// The three indicator objects give way to the side chosen last: the other side and the common one
// go out first-hand here, so no caller has to do it.
void Mode1Gameplay::LeftIndicatorON() {
    of_bus(LeftIndicator).set_active(true);
    of_bus(RightIndicator).set_active(false);
    of_bus(Indicator).set_active(false);
}
void Mode1Gameplay::LeftIndicatorOFF() {
    of_bus(LeftIndicator).set_active(false);
}

void Mode1Gameplay::RightIndicatorON() {
    of_bus(RightIndicator).set_active(true);
    of_bus(LeftIndicator).set_active(false);
    of_bus(Indicator).set_active(false);
}
void Mode1Gameplay::RightIndicatorOFF() {
    of_bus(RightIndicator).set_active(false);
}

// Only the animator is switched, the wiper object stays visible; VipersOFF() pauses the sound to
// match.
void Mode1Gameplay::VipersON() {
    animator(of_bus(viper)).set_enabled(true);
    play(Wiper_sound);
}
void Mode1Gameplay::VipersOFF() {
    animator(of_bus(viper)).set_enabled(false);
    Wiper_sound->pause();
}
void Mode1Gameplay::Fan_ON() {
    animator(of_bus(Fan)).set_enabled(true);
}
void Mode1Gameplay::Fan_OFF() {
    animator(of_bus(Fan)).set_enabled(false);
}

// The choice is saved and applied at once. 0 means touch buttons; any other value selects the
// steering wheel.
void Mode1Gameplay::set_mobile_control(int value) {
    engine().store().set_int(keys::MobileControl, value);
    kit::VehicleKit::instance().set_control_type(value == 0 ? kit::ControlType::touch_buttons
                                                            : kit::ControlType::steering_wheel);
}

void Mode1Gameplay::Touch() {
    set_mobile_control(0);
}
void Mode1Gameplay::Touch_control() {
    set_mobile_control(0);
}
void Mode1Gameplay::Steering() {
    set_mobile_control(1);
}
void Mode1Gameplay::Steering_control() {
    set_mobile_control(1);
}

void Mode1Gameplay::Music_ON() {
    Music->set_volume(1);
    Music->play();
    engine().store().set_int(keys::Music, 1);
    if (RandomMusic* random = RandomMusic::Instance.get().get()) random->PlayRandomMusic();
}

// Off is stored as 2 and on as 1, so code reading this key cannot treat it as a plain zero or
// non-zero flag.
void Mode1Gameplay::Music_OFF() {
    Music->pause();
    Music->set_volume(0);
    engine().store().set_int(keys::Music, 2);
}

// Unlike the music setting, this one is not written to the store.
void Mode1Gameplay::Sound_ON() {
    Sound->set_volume(1);
}
void Mode1Gameplay::Sound_OFF() {
    Sound->set_volume(0);
}

void Mode1Gameplay::AeroplanAD() {
    engine().system<kit::DeviceServices>().open_url(cross_promotion_url);
}

}  // namespace game
