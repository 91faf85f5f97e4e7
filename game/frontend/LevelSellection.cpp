/*
 * Runs the level-selection screen: its commands record a choice in PlaySelection, switch panels
 * and start timed sequences that end by loading a scene. City play goes either straight from
 * SelectLevel to loading, or through ContinueShown, which opens the ticket panel, with
 * Control_Next loading later. Off-road play records its level first and loads on OffRoadNext. Both
 * paths share the one LevelNO, so the last choice made is the one the next scene finds. Completed
 * levels are read from the store, which decides what is open here.
 */
#include "game/frontend/LevelSellection.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "game/core/ad_facade.h"
#include "game/core/analytics_events.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/frontend/swipe.h"
#include "kit/analytics/analytics.h"
#include "kit/device/device_services.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

namespace {

constexpr double kLevelLoadingSeconds = 3;
constexpr double kModeLoadingSeconds = 2;
constexpr int kCityLevels = 10;

}  // namespace

void LevelSellection::start() {
    instance = this;
    // Sets normal speed whatever scale the engine's clock held when this screen opened.
    engine().time().set_time_scale(1);
    // Only opens: a button whose level is not completed keeps the state the scene gave it.
    for (std::size_t n = 0; n < Levelbtn.size(); ++n) {
        // Button n looks at level n's own key, while city_level_open looks at the key of the level
        // before it.
        if (engine().store().get_int(keys::levels(int(n))) != 1) continue;
        engine::GameObject& button = *Levelbtn[n];
        // The object hidden when a level opens must stay the button's first child, or something
        // else on the button disappears.
        button.transform().child(0).game_object().set_active(false);
        if (auto* b = button.get_component<engine::ui::Button>()) b->interactable = true;
    }
    engine().time().set_target_frame_rate(0);
    engine().system<engine::AudioMixer>().set_master_volume(1);
}

// Reads the store on each update, so a change of cash or of the shown page appears without anyone
// notifying this screen.
void LevelSellection::update() {
    TotalCoins1->text = std::to_string(engine().store().get_int(keys::TotalCash));
    if (Continue && pages) Continue->interactable = city_level_open(pages->shown_page());
}

// The first level is open from the start and each later one needs the level before it completed:
// level 3 is open when the key "levels2" holds 1. Negative numbers and 10 or more are closed.
bool LevelSellection::city_level_open(int level) const {
    if (level == 0) return true;
    return level > 0 && level < kCityLevels &&
           engine().store().get_int(keys::levels(level - 1)) == 1;
}

// Checks the lock itself instead of relying on the button state that update sets. Without a pager
// it takes level 0, which is open. Nothing loads yet: the choice is stored and the ticket panel
// shown.
void LevelSellection::ContinueShown() {
    const int shown = pages ? pages->shown_page() : 0;
    if (!city_level_open(shown)) return;
    PlaySelection::LevelNO = shown;
    Ticket_Panel->set_active(true);
}

void LevelSellection::SelectLevel(int Level) {
    PlaySelection::LevelNO = Level;
    start_sequence(levelloading(), "levelloading");
    int level_no = PlaySelection::LevelNO;
    // Only the ten city levels have a selection event, and their labels count from 1: LevelNO 0
    // logs label 1 and LevelNO 9 logs label 10. Other numbers still load, without an event.
    if (level_no >= 0 && level_no < kCityLevels)
        kit::log_event(engine(), events::SelectLVL(level_no + 1));
}

// Shows the loading panel for three seconds before the city scene is requested. The level is not
// passed along, so LevelNO must be set before the sequence ends.
engine::Sequence LevelSellection::levelloading() {
    Loading_p2->set_active(true);
    co_await engine::wait_seconds(kLevelLoadingSeconds);
    engine().load_scene(scenes::Gameplay);
}

// Starts the same loading as SelectLevel but sets no level, so it plays whatever LevelNO already
// holds, such as the page ContinueShown stored.
void LevelSellection::Control_Next() {
    start_sequence(levelloading(), "levelloading");
}

// Only records the level and reveals the button for the next step; OffRoadNext does the loading.
void LevelSellection::SelectLevelOffRoad(int Level) {
    PlaySelection::LevelNO = Level;
    nextbtn1->set_active(true);
}

void LevelSellection::OffRoadNext() {
    start_sequence(OffRoadlevelloading(), "OffRoadlevelloading");
}

engine::Sequence LevelSellection::OffRoadlevelloading() {
    loading_p->set_active(true);
    loading_p->set_active(false);
    Loading_p2->set_active(true);
    co_await engine::wait_seconds(kLevelLoadingSeconds);
    engine().load_scene(scenes::OffRoad);
}

// Opens the off-road scene at once, with no loading panel or wait, and leaves LevelNO as it was.
void LevelSellection::Mode2() {
    engine().load_scene(scenes::OffRoad);
}

void LevelSellection::openworld() {
    kit::log_event(engine(), events::FirstMode_Btn);
    start_sequence(ModeLoading(), "ModeLoading");
}

engine::Sequence LevelSellection::ModeLoading() {
    Advertisement_LoadingPanel->set_active(true);
    co_await engine::wait_seconds(kModeLoadingSeconds);
    // The interstitial is optional: without a facade the sequence goes straight on to the level
    // panel.
    if (AdFacade* ads = ad_facade()) ads->ShowInterstitialAd_Admob(0);
    // Shown before the loading panel is hidden, with no wait between, so the screen is not left
    // without either panel.
    level_pannel->set_active(true);
    Advertisement_LoadingPanel->set_active(false);
}

void LevelSellection::backtomode() {
    kit::log_event(engine(), events::Back_From_Levels);
    level_pannel->set_active(false);
    modepannel->set_active(true);
}

void LevelSellection::Back() {
    kit::log_event(engine(), events::Back_From_Mode);
    engine().load_scene(scenes::Garage);
}

// Stores the choice for the next start and also hands it to the vehicle kit, so it takes effect in
// this session too. Steering does the same with 1.
void LevelSellection::Touch() {
    engine().store().set_int(keys::MobileControl, 0);
    kit::VehicleKit::instance().set_control_type(kit::ControlType::touch_buttons);
}

void LevelSellection::Steering() {
    engine().store().set_int(keys::MobileControl, 1);
    kit::VehicleKit::instance().set_control_type(kit::ControlType::steering_wheel);
}

void LevelSellection::BtnClick() {
    Butten_sound->play();
}

// The commands below pass fixed positions 0 to 4, so promotions needs at least five entries, and
// reordering them changes which page each button opens.
void LevelSellection::open_promotion(std::size_t which) {
    engine().system<kit::DeviceServices>().open_url(promotions[which]);
}

void LevelSellection::ModeAD1() {
    open_promotion(0);
}
void LevelSellection::AD1() {
    open_promotion(1);
}
void LevelSellection::AD2() {
    open_promotion(2);
}
void LevelSellection::AeroplanAD() {
    open_promotion(3);
}
void LevelSellection::Add() {
    open_promotion(4);
}

// The strings are the names the registry knows these members by, separate from the C++
// identifiers, so their spelling has to match whatever refers to them.
REGISTER_CLASS(LevelSellection, "LevelSellection") {
    using L = LevelSellection;
    b.static_field("instance", &L::instance.get());
    b.field("Levelbtn", &L::Levelbtn).field("Images", &L::Images);
    b.field("nextbtn", &L::nextbtn).field("nextbtn1", &L::nextbtn1);
    // Listed as a field of this class, though the value lives in PlaySelection, so both names
    // reach the same number.
    b.static_field("LevelNO", &PlaySelection::LevelNO.get());
    b.field("modepannel", &L::modepannel).field("loading_p", &L::loading_p);
    b.field("Loading_p2", &L::Loading_p2).field("level_pannel", &L::level_pannel);
    b.field("Ticket_Panel", &L::Ticket_Panel).field("Control_Panel", &L::Control_Panel);
    b.field("Butten_sound", &L::Butten_sound).field("drop_sound", &L::drop_sound);
    b.static_field("panel", &L::panel.get());
    b.field("TotalCoins", &L::TotalCoins).field("TotalCoins1", &L::TotalCoins1);
    b.field("Advertisement_LoadingPanel", &L::Advertisement_LoadingPanel);
    b.command("SelectLevel", &L::SelectLevel).command("SelectLevelOffRoad", &L::SelectLevelOffRoad);
    b.command("OffRoadNext", &L::OffRoadNext).command("Control_Next", &L::Control_Next);
    b.command("openworld", &L::openworld).command("Mode2", &L::Mode2);
    b.command("backtomode", &L::backtomode).command("Back", &L::Back);
    b.command("Touch", &L::Touch).command("Steering", &L::Steering);
    b.command("BtnClick", &L::BtnClick).command("ModeAD1", &L::ModeAD1).command("AD1", &L::AD1);
    b.command("AD2", &L::AD2).command("AeroplanAD", &L::AeroplanAD).command("Add", &L::Add);
    b.field("Continue", &L::Continue).field("pages", &L::pages);
    b.command("ContinueShown", &L::ContinueShown);
    b.sequence("levelloading", &L::levelloading);
    b.sequence("OffRoadlevelloading", &L::OffRoadlevelloading);
    b.sequence("ModeLoading", &L::ModeLoading);
}

}  // namespace game
