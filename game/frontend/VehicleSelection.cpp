/*
 * Lets the player browse the buses, buy or unlock one and go on to level selection. The shown bus
 * is an index kept in PlaySelection, so browsing changes the play selection itself and the next
 * scene needs nothing passed to it. Left and Right move the index and set a direction; update then
 * runs the matching stat-bar row each frame. SetVehicle redraws price, lock, buttons and model
 * from the index and the store, so it has to follow a change to either, and BusNamesShow follows a
 * change of index.
 */
#include "game/frontend/VehicleSelection.h"
#include "game/core/cash.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/core/ad_facade.h"
#include "game/core/analytics_events.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/frontend/Mainmenu.h"
#include "kit/analytics/analytics.h"
#include "kit/device/device_services.h"

namespace game {

namespace {

using VS = VehicleSelection;

constexpr double kLoadingSeconds = 4;
// An index, not a count: 3 is the fourth bus. Right also limits the index by the size of Vehicle,
// so a change in the number of buses has to be made in both places, and in the stat-bar table.
constexpr int kLastBus = 3;

// One stat-bar animation: browsing in `direction` onto bus `index` eases the three bars from
// `from` to `to` over one second and writes the three texts, each a percentage.
struct StatBarRow {
    bool to_the_right;
    int index;
    // Pointers to members, so that one table can serve any instance: each row names the clock it
    // advances and the field that receives its current fill. The desireDuration fields used here
    // thus hold a fill between 0 and 1, not a time.
    float VS::*elapsed;
    float VS::*fill;
    float from, to;
    std::array<const char*, 3> texts;  // Persentage, Persentage1, Persentage2
};

// Bus 0 has no row for moving right and bus 3 none for moving left, since neither can be reached
// from that side. The starting value of a row is the end value of the bus just left: 1 to 2 begins
// at 0.5, where bus 1 ended.
const std::array<StatBarRow, 6> kStatBars = {{
    {true, 1, &VS::elapsedTime6, &VS::desireDuration6, 0.3f, 0.5f, {"50%", "50%", "50%"}},
    {true, 2, &VS::elapsedTime1, &VS::desireDuration1, 0.5f, 0.7f, {"75%", "75%", "75%"}},
    {true, 3, &VS::elapsedTime2, &VS::desireDuration2, 0.7f, 0.9f, {"90%", "90%", "90%"}},
    {false, 0, &VS::elapsedTime3, &VS::desireDuration3, 0.5f, 0.3f, {"25%", "25%", "25%"}},
    {false, 1, &VS::elapsedTime4, &VS::desireDuration4, 0.7f, 0.5f, {"50%", "50%", "50%"}},
    {false, 2, &VS::elapsedTime5, &VS::desireDuration5, 0.9f, 0.7f, {"75%", "75%", "75%"}},
}};

constexpr std::array<float VS::*, 7> kElapsedTimes = {
    &VS::elapsedTime,  &VS::elapsedTime1, &VS::elapsedTime2, &VS::elapsedTime3,
    &VS::elapsedTime4, &VS::elapsedTime5, &VS::elapsedTime6};

// Returned by reference, so incrementing or decrementing the result moves the shared index.
int& shown_bus() {
    return PlaySelection::_index.get();
}

}  // namespace

void VehicleSelection::start() {
    for (const Text& t : {Persentage, Persentage1, Persentage2}) t->text = "25%";
    engine().time().set_time_scale(1);
    engine().system<kit::DeviceServices>().set_keep_screen_awake(true);
    // Bus 0 is given to the player on each start, before SetVehicle asks who owns what; otherwise
    // a new player would find no bus to select.
    engine().store().set_int(keys::Vehicle(0), 1);
    SetVehicle();
    BusNamesShow();
}

void VehicleSelection::update() {
    totalCoins->text = std::to_string(engine().store().get_int(keys::TotalCash));
    // Left and Right set one flag and clear the other, so at most one direction runs. Before the
    // first move both are in their initial state.
    if (right) run_stat_bars(true);
    if (left) run_stat_bars(false);
}

void VehicleSelection::run_stat_bars(bool to_the_right) {
    for (const StatBarRow& row : kStatBars) {
        // At most one row fits a direction and a bus, so a single clock advances per frame.
        if (row.to_the_right != to_the_right || row.index != shown_bus()) continue;
        float& t = this->*row.elapsed;
        t += float(engine().time().delta_time());
        // Linear over one second. Moving right onto bus 1, after 0.25 s the fill is 0.3 + 0.2 *
        // 0.25 = 0.35. The clock runs on past 1, and the min holds the fill at 0.5.
        float v = t < 0 ? row.from : row.from + (row.to - row.from) * std::min(t, 1.0f);
        this->*row.fill = v;
        for (const auto& bar : {Fillimage, Fillimage1, Fillimage2}) bar->set_fill_amount(v);
        // The texts take their final value from the first frame on; only the bars move.
        Persentage->text = row.texts[0];
        Persentage1->text = row.texts[1];
        Persentage2->text = row.texts[2];
    }
}

void VehicleSelection::clear_elapsed_times() {
    for (float VS::*t : kElapsedTimes) this->*t = 0;
}

bool VehicleSelection::owned() const {
    return engine().store().get_int(keys::Vehicle(shown_bus())) == 1;
}

// From bus 2 the index drops to 1 and the method returns early with both arrows available. From
// bus 1 it drops to 0 and falls through to the part for the left end, which also handles a call
// made while already at 0.
void VehicleSelection::Left() {
    if (shown_bus() >= 1) {
        Engine_sound->play();
        --shown_bus();
        left = true;
        right = false;
        BtnRight->set_active(true);
        if (shown_bus() > 0) {
            SetVehicle();
            BusNamesShow();
            return;
        }
    }
    // The clocks are reset on reaching an end, before update uses them, so the bars of this bus
    // and of the way back start from the beginning. Between the ends a finished clock stays
    // finished.
    clear_elapsed_times();
    BtnLeft->set_active(false);
    BtnRight->set_active(true);
    SetVehicle();
    BusNamesShow();
}

void VehicleSelection::Right() {
    if (shown_bus() < int(Vehicle.size()) - 1) {
        Engine_sound->play();
        ++shown_bus();
        left = false;
        right = true;
        BtnLeft->set_active(true);
    }
    // Tests the index after the step above: going from bus 2 to 3 hides the right arrow in the
    // same call.
    if (shown_bus() >= kLastBus) {
        clear_elapsed_times();
        BtnRight->set_active(false);
        BtnLeft->set_active(true);
    }
    SetVehicle();
    BusNamesShow();
}

void VehicleSelection::Buy() {
    // An owned bus skips the payment, so a repeated press costs nothing; the display is refreshed
    // either way.
    if (!owned()) {
        int cost = VehiclePrice.at(std::size_t(shown_bus()));
        // A failed payment opens panel 0 and leaves the ownership as it was. Ownership is written
        // only after the payment went through, with panel 1 as the confirmation.
        if (!cash::spend(engine().store(), cost)) {
            Panel.at(0)->set_active(true);
        } else {
            engine().store().set_int(keys::Vehicle(shown_bus()), 1);
            Panel.at(1)->set_active(true);
        }
    }
    SetVehicle();
}

void VehicleSelection::Unlock_Vehicles() {
    if (owned()) return;
    engine().store().set_int(keys::Vehicle(shown_bus()), 1);
    // The store owns the bus from now on, whether the advertisement fills, is watched to its end
    // or the device is offline: the display says so at once.
    SetVehicle();
    if (AdFacade* ads = ad_facade())
        ads->ShowRewardedAd_Admob(0, [self = engine::Ref<VehicleSelection>(this)] {
            if (self) self->SetVehicle();
        });
}

void VehicleSelection::Ok() {
    for (const Object& p : Panel) p->set_active(false);
}

// Does not test ownership itself. It relies on SetVehicle, which shows the select button for owned
// buses alone.
void VehicleSelection::Select() {
    start_sequence(LoadLevelSelection(), "LoadLevelSelection");
}

// The garage gives way to the loading panel for four seconds before the scene changes. Main must
// be set, because both panels belong to the menu.
engine::Sequence VehicleSelection::LoadLevelSelection() {
    Main->Garage_panel->set_active(false);
    Main->Loadingp2->set_active(true);
    co_await engine::wait_seconds(kLoadingSeconds);
    engine().load_scene(scenes::LevelSellection);
}

void VehicleSelection::Back() {
    kit::log_event(engine(), events::Back_From_Garage);
    // Only with a facade: without one the garage could never be left.
    if (AdFacade* ads = ad_facade()) ads->HideBannerAd_Admob(2);
    // The shown bus is not reset on leaving, so the garage still holds the same index when it is
    // opened again.
    Main->Garage_panel->set_active(false);
    Main->mainP->set_active(true);
    // The menu shows the cash left after what was bought here.
    if (Main->TotalCoins)
        Main->TotalCoins->text = std::to_string(engine().store().get_int(keys::TotalCash));
    switch_banners(0, 1);
}

// Ownership is read once and decides between two complete sets: lock, price, buy and advertisement
// buttons, or the selection mark, the text "Owned" and the select button.
void VehicleSelection::SetVehicle() {
    bool is_owned = owned();
    // Checked access: an unowned bus without an entry in VehiclePrice raises an exception here
    // instead of reading past the list.
    price->text = is_owned ? "Owned" : std::to_string(VehiclePrice.at(std::size_t(shown_bus())));
    lockImage->set_active(!is_owned);
    SelectImage->set_active(is_owned);
    buyButton->set_active(!is_owned);
    WatchADBtn->set_active(!is_owned);
    selectButton->set_active(is_owned);
    totalCoins->text = std::to_string(engine().store().get_int(keys::TotalCash));
    // All models are hidden first, so the previous bus goes away without its index having to be
    // remembered.
    DisableAllVehicles();
    Vehicle.at(std::size_t(shown_bus()))->set_active(true);
}

void VehicleSelection::BusNamesShow() {
    for (const Object& name : Bus_Name) name->set_active(false);
    // Needs a name object for each bus, in the same order as Vehicle, because both lists share one
    // index.
    Bus_Name.at(std::size_t(shown_bus()))->set_active(true);
}

void VehicleSelection::DisableAllVehicles() {
    for (const Object& bus : Vehicle) bus->set_active(false);
}

REGISTER_CLASS(VehicleSelection, "VehicleSelection") {
    b.field("Main", &VS::Main).field("Panel", &VS::Panel).field("Vehicle", &VS::Vehicle);
    b.field("VehiclePrice", &VS::VehiclePrice).field("lockImage", &VS::lockImage);
    b.field("buyButton", &VS::buyButton).field("selectButton", &VS::selectButton);
    b.field("BtnRight", &VS::BtnRight).field("BtnLeft", &VS::BtnLeft);
    b.field("SelectImage", &VS::SelectImage).field("WatchADBtn", &VS::WatchADBtn);
    b.field("totalCoins", &VS::totalCoins).field("price", &VS::price);
    // Registered under this class although the value lives in PlaySelection, so a change made
    // through this name is seen by all users of the play selection.
    b.static_field("_index", &PlaySelection::_index.get());
    b.field("Engine_sound", &VS::Engine_sound);
    b.field("endvalue", &VS::endvalue).field("desireDuration", &VS::desireDuration);
    b.field("desireDuration1", &VS::desireDuration1).field("desireDuration2", &VS::desireDuration2);
    b.field("desireDuration3", &VS::desireDuration3).field("desireDuration4", &VS::desireDuration4);
    b.field("desireDuration5", &VS::desireDuration5).field("desireDuration6", &VS::desireDuration6);
    b.field("elapsedTime", &VS::elapsedTime).field("elapsedTime1", &VS::elapsedTime1);
    b.field("elapsedTime2", &VS::elapsedTime2).field("elapsedTime3", &VS::elapsedTime3);
    b.field("elapsedTime4", &VS::elapsedTime4).field("elapsedTime5", &VS::elapsedTime5);
    b.field("elapsedTime6", &VS::elapsedTime6);
    b.field("Fillimage", &VS::Fillimage).field("Fillimage1", &VS::Fillimage1);
    b.field("Fillimage2", &VS::Fillimage2);
    b.field("left", &VS::left).field("right", &VS::right);
    b.field("Persentage", &VS::Persentage).field("Persentage1", &VS::Persentage1);
    b.field("Persentage2", &VS::Persentage2).field("Bus_Name", &VS::Bus_Name);
    b.command("Left", &VS::Left).command("Right", &VS::Right).command("Buy", &VS::Buy);
    b.command("Unlock_Vehicles", &VS::Unlock_Vehicles).command("Ok", &VS::Ok);
    b.command("Select", &VS::Select).command("Back", &VS::Back);
    b.command("SetVehicle", &VS::SetVehicle).command("BusNamesShow", &VS::BusNamesShow);
    b.command("DisableAllVehicles", &VS::DisableAllVehicles);
    b.sequence("LoadLevelSelection", &VS::LoadLevelSelection);
}

}  // namespace game
