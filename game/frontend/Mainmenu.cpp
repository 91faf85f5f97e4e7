/*
 * Runs the front end by switching whole panels on and off. No history is kept, so a button that
 * moves on names both the panel it hides and the one it shows. awake publishes the instance, then
 * start applies the device settings and calls restore_volumes, which ties the sliders to
 * SetMusicVolume and SetSoundVolume; those write the store keys the next start reads. DailyReward
 * puts the canvas on the UI camera and Cross returns it to the overlay. PanelSwitch is the one
 * method that runs over time, and it ends in Cross.
 */
#include "game/frontend/Mainmenu.h"

#include <array>
#include <climits>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "game/common/sound_bank.h"
#include "game/core/ad_facade.h"
#include "game/core/analytics_events.h"
#include "game/core/saved_keys.h"
#include "kit/analytics/analytics.h"
#include "kit/device/device_services.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace {

// The quality level by the device's memory in megabytes, tested in this order. The bounds leave
// out exactly 4500, 3500 and 2500: such a device keeps the project's default level.
struct QualityBand {
    int from, to;  // megabytes, both included
    int level;
};
constexpr std::array<QualityBand, 4> kQualityByMemory = {{
    {4501, INT_MAX, 3},
    {3501, 4499, 2},
    {2501, 3499, 1},
    {INT_MIN, 2499, 0},
}};

// Seconds the loading panel of PanelSwitch stays up before and after the interstitial is
// requested, 4 in total.
constexpr double kBeforeInterstitial = 1.5;
constexpr double kAfterInterstitial = 2.5;

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
    object->set_active(shown);
}

}  // namespace

// The bands do not overlap, so at most one matches. 4096 MB fails the first row, lies within 3501
// to 4499 and gives 2; 4500 MB fits no row and falls through to -1.
int Mainmenu::quality_for_memory(int megabytes) {
    for (const QualityBand& band : kQualityByMemory)
        if (megabytes >= band.from && megabytes <= band.to) return band.level;
    return -1;
}

void Mainmenu::awake() {
    // Set before any start of the scene: the profile manager's start switches the panels
    // through it.
    Instance = this;
}

void Mainmenu::start() {
    auto& device = engine().system<kit::DeviceServices>();
    // The table's levels start at 0, so a negative result can only mean that no band matched, and
    // the device's level is then left alone.
    if (int level = quality_for_memory(device.system_memory_mb()); level >= 0)
        device.set_quality_level(level);
    engine().time().set_target_frame_rate(0);
    // Written once per start and not refreshed by the menu itself. The garage writes this text
    // again in its Back, after purchases have changed the cash.
    TotalCoins->text = std::to_string(engine().store().get_int(keys::TotalCash));
    engine().system<engine::AudioMixer>().set_master_volume(1);
    // Puts game time back to normal speed, whatever scale was in force when the scene was entered.
    engine().time().set_time_scale(1);
    restore_volumes();
}

// The sliders are moved before their listeners are attached, so restoring stores nothing.
void Mainmenu::restore_volumes() {
    // With nothing stored yet, both volumes start at full.
    float music = engine().store().get_float(MusicPrefKey, 1.0f);
    float sound = engine().store().get_float(SoundPrefKey, 1.0f);
    // The sources are set directly instead of through SetMusicVolume and SetSoundVolume, which
    // would also write the values back to the store.
    Music->set_volume(music);
    Sound->set_volume(sound);
    sounds::set_effects_volume(engine(), sound);
    if (musicSlider) musicSlider->set_value_without_notify(music);
    if (soundSlider) soundSlider->set_value_without_notify(sound);
    // The listener holds a reference and tests it before the call, so a slider change that arrives
    // when the menu is gone does nothing.
    if (musicSlider)
        musicSlider->on_value_changed.add_listener([self = engine::Ref<Mainmenu>(this)](float v) {
            if (self) self->SetMusicVolume(v);
        });
    if (soundSlider)
        soundSlider->on_value_changed.add_listener([self = engine::Ref<Mainmenu>(this)](float v) {
            if (self) self->SetSoundVolume(v);
        });
}

void Mainmenu::open_page(const std::string& address) {
    engine().system<kit::DeviceServices>().open_url(address);
}

// Banners follow the main panel: Play, Exit and Settings leave it and pass (1, 0), while No and
// save return to it and pass (0, 1). A new panel reached from here needs the same pair.
void Mainmenu::Play() {
    kit::log_event(engine(), events::menu_Play_Btn);
    set_shown(mainP, false);
    set_shown(Garage_panel, true);
    switch_banners(1, 0);
}

void Mainmenu::Exit() {
    kit::log_event(engine(), events::Exit_Btn);
    set_shown(mainP, false);
    set_shown(Exitp, true);
    switch_banners(1, 0);
}

void Mainmenu::Yes() {
    kit::log_event(engine(), events::Exit_yes_Btn);
    engine().system<kit::DeviceServices>().quit();
}

void Mainmenu::No() {
    set_shown(Exitp, false);
    set_shown(mainP, true);
    switch_banners(0, 1);
}

void Mainmenu::Settings() {
    set_shown(mainP, false);
    set_shown(settingp, true);
    switch_banners(1, 0);
}

// Stores no volume itself: the slider listeners have already written each change, so leaving the
// settings panel has nothing left to keep.
void Mainmenu::save() {
    kit::log_event(engine(), events::Settings_Save_Select_Btn);
    set_shown(settingp, false);
    set_shown(mainP, true);
    switch_banners(0, 1);
}

void Mainmenu::SetMusicVolume(float value) {
    Music->set_volume(value);
    engine().store().set_float(MusicPrefKey, value);
}

// The value goes to the Sound source and to the shared effects volume, as in restore_volumes. The
// start-up scene also reads the stored sound volume, so changing SoundPrefKey would part the two.
void Mainmenu::SetSoundVolume(float value) {
    Sound->set_volume(value);
    sounds::set_effects_volume(engine(), value);
    engine().store().set_float(SoundPrefKey, value);
}

// The four ON and OFF switches act on the audio sources alone. Neither store nor sliders change,
// so the next start of the menu brings back the last slider value.
void Mainmenu::Music_ON() {
    Music->set_volume(1);
}
void Mainmenu::Music_OFF() {
    Music->set_volume(0);
}
void Mainmenu::Sound_ON() {
    Sound->set_volume(1);
    Btn_sound->set_volume(1);
}
void Mainmenu::Sound_OFF() {
    Sound->set_volume(0);
    Btn_sound->set_volume(0);
}

// Stored as 0 for touch buttons and 1 for the steering wheel, the coding SceneLoad reads at
// start-up. The store carries the choice to the next run; the call to the vehicle kit applies it
// in this one.
void Mainmenu::Touch() {
    engine().store().set_int(keys::MobileControl, 0);
    kit::VehicleKit::instance().set_control_type(kit::ControlType::touch_buttons);
}

void Mainmenu::Steering() {
    engine().store().set_int(keys::MobileControl, 1);
    kit::VehicleKit::instance().set_control_type(kit::ControlType::steering_wheel);
}

void Mainmenu::Buttenlcick() {
    Btn_sound->play();
}

void Mainmenu::Rateus() {
    kit::log_event(engine(), events::RateUS_Select_Btn);
    open_page(links.store_page);
}

void Mainmenu::More() {
    kit::log_event(engine(), events::MoreGames_Select_Btn);
    open_page(links.developer_page);
}

void Mainmenu::Add() {
    open_page(links.cross_promotion);
}

void Mainmenu::Privacy() {
    kit::log_event(engine(), events::ReadMore_Privacy_Btn);
    open_page(links.privacy_policy);
}

// Opens the same page as Privacy; only the logged event differs, which keeps the two entry points
// apart in the analytics.
void Mainmenu::Mainmenu_Privacy() {
    kit::log_event(engine(), events::mainmenu_Privacy_Btn);
    open_page(links.privacy_policy);
}

void Mainmenu::AcceptPolicy() {
    kit::log_event(engine(), events::Policy_Btn);
}

void Mainmenu::SelectFlag() {
    kit::log_event(engine(), events::Flag_Select_Btn);
    start_sequence(PanelSwitch(), "PanelSwitch");
}

void Mainmenu::SelectCharacter() {
    kit::log_event(engine(), events::Character_Select_Btn);
}

// The canvas is drawn through UI_Camera while the reward panel is open, so the object must carry a
// Camera component. Cross undoes the canvas mode and hides that camera again.
void Mainmenu::DailyReward() {
    Canvas->render_mode = engine::ui::RenderMode::camera;
    Canvas->camera = UI_Camera->get_component<engine::Camera>();
    set_shown(UI_Camera, true);
    set_shown(mainP, false);
    set_shown(Reward_Panel, true);
}

// Also the last step of PanelSwitch. It can be called from any of these panels because it sets the
// final state outright and does not depend on what was shown before.
void Mainmenu::Cross() {
    set_shown(mainP, true);
    set_shown(Garage_panel, false);
    Canvas->render_mode = engine::ui::RenderMode::overlay;
    set_shown(UI_Camera, false);
}

engine::Sequence Mainmenu::PanelSwitch() {
    set_shown(Loadingp2, true);
    co_await engine::wait_seconds(kBeforeInterstitial);
    // Without an ad facade the request is skipped, but both waits still run, so the loading panel
    // stays up equally long.
    if (AdFacade* ads = ad_facade()) ads->ShowInterstitialAd_Admob(0);
    co_await engine::wait_seconds(kAfterInterstitial);
    set_shown(Loadingp2, false);
    set_shown(mainP, true);
    // Hides the garage panel and restores the overlay canvas, which the two lines above do not do.
    Cross();
}

// The quoted names are separate from the C++ identifiers: renaming a member leaves its registered
// name as it was, and anything that looks it up by name depends on that string.
REGISTER_CLASS(Mainmenu, "Mainmenu") {
    using M = Mainmenu;
    b.static_field("Instance", &M::Instance.get());
    b.field("Exitp", &M::Exitp).field("settingp", &M::settingp).field("Canvas", &M::Canvas);
    b.field("Reward_Panel", &M::Reward_Panel).field("UI_Camera", &M::UI_Camera);
    b.field("Garage_panel", &M::Garage_panel).field("Privacy_Panel", &M::Privacy_Panel);
    b.field("Flag_Panel", &M::Flag_Panel).field("Avatar_Panel", &M::Avatar_Panel);
    b.field("Music", &M::Music).field("Sound", &M::Sound).field("Btn_sound", &M::Btn_sound);
    b.field("profileflag1", &M::profileflag1).field("profileimg1", &M::profileimg1);
    b.field("Loadingp", &M::Loadingp).field("Loadingp2", &M::Loadingp2).field("mainP", &M::mainP);
    b.field("musicSlider", &M::musicSlider).field("soundSlider", &M::soundSlider);
    b.field("MusicPrefKey", &M::MusicPrefKey).field("SoundPrefKey", &M::SoundPrefKey);
    b.field("TotalCoins", &M::TotalCoins);
    b.command("Play", &M::Play).command("Exit", &M::Exit).command("Yes", &M::Yes);
    b.command("No", &M::No).command("Settings", &M::Settings).command("save", &M::save);
    b.command("SetMusicVolume", &M::SetMusicVolume).command("SetSoundVolume", &M::SetSoundVolume);
    b.command("Music_ON", &M::Music_ON).command("Music_OFF", &M::Music_OFF);
    b.command("Sound_ON", &M::Sound_ON).command("Sound_OFF", &M::Sound_OFF);
    b.command("Touch", &M::Touch).command("Steering", &M::Steering);
    b.command("Buttenlcick", &M::Buttenlcick).command("Rateus", &M::Rateus);
    b.command("More", &M::More).command("Add", &M::Add).command("Privacy", &M::Privacy);
    b.command("Mainmenu_Privacy", &M::Mainmenu_Privacy).command("AcceptPolicy", &M::AcceptPolicy);
    b.command("SelectFlag", &M::SelectFlag).command("SelectCharacter", &M::SelectCharacter);
    b.command("DailyReward", &M::DailyReward).command("Cross", &M::Cross);
    b.sequence("PanelSwitch", &M::PanelSwitch);
}

}  // namespace game
