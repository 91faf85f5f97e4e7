/*
 * Brings a city level from scene load to its opening and then keeps its displays and markers
 * current. awake() has to run first: it replaces a level number that has no level by 0, and
 * start() then uses that number for Levels and for the career table. start() returns early for
 * levels that begin with boarding; for the others it carries out the table's start row step by
 * step, from floor and bus pose to timeline and opening. The selected bus and level live in the
 * static PlaySelection and are read anew at each use. The registration at the end ties the members
 * to their string names.
 */
#include "game/career/Mode1Gameplay.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/ads/AdsController.h"
#include "game/career/Mode1Player.h"
#include "game/career/career_levels.h"
#include "game/core/analytics_events.h"
#include "game/core/bus_handling.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "kit/analytics/analytics.h"
#include "kit/traffic/traffic_system.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game {

namespace {

using engine::Color;

// One set of scene lighting values, which start() copies into the render settings and the
// directional light together.
struct Lighting {
    Color ambient;
    Color light;
    // Works one way: true switches the light's shadows off, while false leaves them as they are,
    // so shadows already switched off for a device with little memory stay off.
    bool shadows_off;
    // Index into SkyBox_Material, so that list needs an entry for each value used in the two sets
    // below.
    int sky;
    Color fog;
    float fog_density;
};

// Applied when the start row has first_level_setup; it wins if the row has rain_setup as well.
const Lighting kLightingL1 = {{0.9372f, 0.898f, 0.8156f, 1},
                              {1, 0.96862745f, 0.76862746f, 1},
                              false,
                              0,
                              {0.67058825f, 0.67058825f, 0.67058825f, 1},
                              0.002f};
// Applied for rain_setup alone: dimmer light, no shadows, the second sky and twice the fog density
// of the first set (0.004 against 0.002).
const Lighting kLightingL3 = {{0.6509f, 0.6509f, 0.6509f, 1},
                              {0.4627451f, 0.4627451f, 0.4627451f, 1},
                              true,
                              1,
                              {0.42352942f, 0.42352942f, 0.42352942f, 1},
                              0.004f};

// Replaces the renderer's whole material list, not single slots, so a set has to hold an entry for
// each slot of the mesh.
void set_materials(engine::MeshRenderer& renderer,
                   const std::vector<engine::Ref<engine::Material>>& set) {
    renderer.materials = set;
}

// Faster than this under its own engine, the bus has driven off.
constexpr float kDrivenOffKmh = 3;

}  // namespace

// Gives the nested per-bus record its field name, so that dropChars, a list of these records, can
// be registered like the other fields.
void DropChar::describe(engine::RecordBuilder<DropChar>& r) {
    r.field("Drop_Characters", &DropChar::Drop_Characters);
}

// Nothing is cached: a changed selection takes effect at the next call.
int Mode1Gameplay::bus_index() {
    return PlaySelection::_index;
}
// Counts from 0, so the first level is 0; the analytics events add 1.
int Mode1Gameplay::level_no() {
    return PlaySelection::LevelNO;
}

// Throws MissingReference when _index has no entry in Bus_Player, so callers get a reference and
// need no range check of their own.
engine::GameObject& Mode1Gameplay::bus() const {
    return *at(Bus_Player, bus_index());
}
Mode1Player& Mode1Gameplay::bus_player() const {
    return of_bus(player);
}

// Both memory figures are set here whatever the registered fields held before. The level number is
// corrected here as well, because start() indexes with it.
void Mode1Gameplay::awake() {
    Ramsize = 3072;
    deviceRam = float(engine().device().ram_mb);
    instance = this;
    register_commands();
    // A level number past the last level would leave the scene without a level to drive: the
    // first level is played instead.
    int n = level_no();
    // The number needs both an object in the scene's Levels and a row in the career table. With
    // ten entries in Levels, 9 is the last number that can pass and 10 falls back to 0. If Levels
    // is empty, 0 has no entry either and at() throws in start().
    if (n < 0 || n >= int(Levels.size()) || !career::career_level(n)) {
        engine::log_warning("LevelNO out of range: " + std::to_string(n) + "; level 1 is played");
        PlaySelection::LevelNO = 0;
    }
}

void Mode1Gameplay::on_enable() {
    Bus_ENV->set_active(true);
}

// Road takes its whole set of materials, while each floor gets a list with a single entry.
void Mode1Gameplay::set_clear_floor() {
    Plan_Floor->materials = {PlanFloor_Planmat};
    Plan_Floor1->materials = {PlanFloor_Planmat};
    set_materials(*Road, Road_PlanMat);
}

// LevelNO 0 is logged as level 1.
void Mode1Gameplay::log_entry_event() {
    kit::log_event(engine(), events::UEnterLVL(level_no() + 1));
}

// The order matters: the bus and level objects are switched on first, the early return for
// boarding levels follows, and only then is the start row applied. What stands above that return
// therefore holds for every level, what stands below it only for levels without boarding.
void Mode1Gameplay::start() {
    engine::Engine& e = engine();
    bus().set_active(true);
    AdsController* ads = AdsController::Instance.get().get();
    // The facade may be absent, for instance when the scene runs without the ad services, so each
    // use of it here is guarded.
    if (ads) ads->HideBannerAd_Admob(0);
    e.time().set_target_frame_rate(60);
    // The limit itself counts as low memory: a device reporting 3072 loses traffic and shadows,
    // one reporting 4096 keeps both. The lighting step further down never switches shadows back
    // on.
    if (deviceRam <= float(Ramsize)) {
        Traffic->set_active(false);
        D_Light->shadows = false;
    }
    if (ads) ads->HideBannerAd_Admob(2);
    // Fills the display at once; fixed_update() then keeps it current.
    Total_Cash_Main->text = std::to_string(e.store().get_int(keys::TotalCash));
    int n = level_no();
    at(Levels, n)->set_active(true);
    const career::CareerLevel* level = career::career_level(n);
    // Levels that begin with boarding: the bus behaviour runs their start when it starts.
    if (!level || level->begins_with_boarding()) return;
    // From here on the level has a row and does not begin with boarding.
    const career::LevelStart& row = level->start;

    // The cases differ in how they treat Plan_Floor1: clear and rain both give it
    // PlanFloor_Planmat, the third leaves its material alone. A value without a case would change
    // no material at all.
    switch (row.floor) {
        case career::Floor::clear:
            set_clear_floor();
            break;
        case career::Floor::rain:
            set_materials(*Road, Road_RainMat);
            Plan_Floor->materials = {PlanFloor_RainMat};
            Plan_Floor1->materials = {PlanFloor_Planmat};
            break;
        case career::Floor::clear_but_second_floor:
            Plan_Floor->materials = {PlanFloor_Planmat};
            set_materials(*Road, Road_PlanMat);
            break;
    }
    // The pose is looked up by the row's own index, not by LevelNO, so reordering
    // PLayer_Level_Position means changing the rows too. An index without an entry throws.
    bus::place(bus(), *at(PLayer_Level_Position, row.pose));
    // A row with neither flag leaves sky, fog, ambient colour and light as they already are.
    if (row.first_level_setup || row.rain_setup) {
        const Lighting& l = row.first_level_setup ? kLightingL1 : kLightingL3;
        // A reference to the renderer's own settings, so the assignments below take effect without
        // being handed back.
        engine::RenderSettings& rs = e.system<engine::Renderer>().settings();
        rs.ambient_sky_color = l.ambient;
        D_Light->color = l.light;
        if (l.shadows_off) D_Light->shadows = false;
        rs.skybox = at(SkyBox_Material, l.sky);
        rs.fog_color = l.fog;
        rs.fog_density = l.fog_density;
    }
    // The first level's intro plays before the driver is aboard, so the driving camera is disabled
    // and the selected bus's driver hidden until the opening has moved on.
    if (row.first_level_setup) {
        bus::driving_camera(*Rcc_Cam).set_enabled(false);
        of_bus(Bus_Driver).set_active(false);
    }
    // Picks the camera's child by position: the object meant for rain has to stay the first child.
    if (row.rain_setup)
        bus::driving_camera(*Rcc_Cam).transform().child(0).game_object().set_active(true);
    // Taken away again by follow_engine_button() or by the engine key's command.
    if (row.engine_button) Engine_Button1->set_active(true);
    // The row holds a pointer to a member, so the table can name a field such as TimeLineL5
    // without knowing the scene's object. A null pointer means the level has no timeline. While
    // one is shown, Rcc_Cam is switched off.
    if (row.timeline) {
        (this->*row.timeline)->set_active(true);
        Rcc_Cam->set_active(false);
    }
    // Boarding levels have returned above, so for them neither this event nor the opening comes
    // from here.
    log_entry_event();
    StartMyCoroutines();
}

// The marker's rigid body takes the bus body's position but keeps its own rotation. If either body
// is missing, this step is skipped and the rest of the update still runs.
void Mode1Gameplay::update() {
    engine::Rigidbody* marker = PLayer_Position->get_component<engine::Rigidbody>();
    engine::Rigidbody* body = bus::body(bus());
    if (marker && body) marker->place(body->position(), marker->rotation());
    engine::RenderSettings& rs = engine().system<engine::Renderer>().settings();
    // The angle is worked out from the clock each frame instead of being added up, so frame rate
    // has no effect on it: with RotateSpeed 2, time 30 gives 60.
    if (rs.skybox) rs.skybox->set_float("_Rotation", float(engine().time().time()) * RotateSpeed);
    follow_race_hint();
    follow_engine_button();
}

// The opening's engine button says to start the engine: once it runs, started by its key or the
// switch at hand, the button goes, if the pedals are there to drive on with.
void Mode1Gameplay::follow_engine_button() {
    // An empty reference counts like a hidden object, so a scene without the button or the pedals'
    // panel passes through here without harm.
    if (!Engine_Button1 || !Engine_Button1->active_self()) return;
    if (!Controlls || !Controlls->active_self()) return;
    const auto* vehicle = bus().get_component<kit::VehicleController>();
    if (vehicle && vehicle->engine_running()) Engine_Button1->set_active(false);
}

// The driving hint says what to press next, the engine first, and goes by itself once the bus
// drives off. On a device with a keyboard it names the keys too.
void Mode1Gameplay::follow_race_hint() {
    if (!Race_Panel || !Race_Panel->active_self()) return;
    const auto* vehicle = bus().get_component<kit::VehicleController>();
    if (!vehicle) return;
    // Both conditions are needed: a bus rolling with its engine off keeps the hint, and so does
    // one moving at exactly 3 km/h.
    if (vehicle->engine_running() && vehicle->forward_speed_kmh() > kDrivenOffKmh) {
        Race_Panel->set_active(false);
        return;
    }
    // Tested only after the driving-off check, so the panel goes by itself even when it has no
    // text line.
    if (!Race_Hint) return;
    // A keyboard is assumed on any device that is not flagged as mobile.
    bool keys = !engine().device().mobile;
    if (vehicle->engine_running())
        Race_Hint->text =
            keys ? "Hold W / Up or the race pedal to drive" : "Hold the race pedal to drive";
    else
        Race_Hint->text = keys ? "Press E (Start engine), then hold W / Up"
                               : "Press Start engine, then hold the race pedal";
}

// The cash is read from the store at each step, so money added elsewhere shows up without anyone
// notifying this class. player_transform follows the bus's position only; its rotation is left
// alone.
void Mode1Gameplay::fixed_update() {
    Total_Cash_Main->text = std::to_string(engine().store().get_int(keys::TotalCash));
    player_transform->transform().set_position(bus().transform().position());
}

// Each string is the name under which a member is known outside the code. The odd spellings, such
// as Pick_Posoition, are part of those names: changing a string here means changing it wherever it
// is used.
REGISTER_CLASS(Mode1Gameplay, "Mode1Gameplay") {
    using G = Mode1Gameplay;
    b.field("Bus_Player", &G::Bus_Player);
    b.field("player", &G::player);
    b.field("Player_Cam", &G::Player_Cam);
    b.field("Bus_Door", &G::Bus_Door);
    b.field("Cam1L1", &G::Cam1L1);
    b.field("Bus_Driver", &G::Bus_Driver);
    b.field("Pick_Waypoint", &G::Pick_Waypoint);
    b.field("Pickwaypoint2", &G::Pickwaypoint2);
    b.field("Pick_WaypointL3", &G::Pick_WaypointL3);
    b.field("Drop_Waypoint", &G::Drop_Waypoint);
    b.field("Drop_Waypoint1", &G::Drop_Waypoint1);
    b.field("Filled_Characters", &G::Filled_Characters);
    b.field("dropChars", &G::dropChars);
    b.field("Filled_Character_Bus1", &G::Filled_Character_Bus1);
    b.field("Filled_Character_Bus2", &G::Filled_Character_Bus2);
    b.field("Filled_Character_Bus3", &G::Filled_Character_Bus3);
    b.field("Filled_Character_Bus4", &G::Filled_Character_Bus4);
    b.field("Coins", &G::Coins);
    b.field("viper", &G::viper);
    b.field("Fan", &G::Fan);
    b.field("Headlights", &G::Headlights);
    b.field("Indicator", &G::Indicator);
    b.field("LeftIndicator", &G::LeftIndicator);
    b.field("RightIndicator", &G::RightIndicator);
    b.field("Levels", &G::Levels);
    b.field("PLayer_Level_Position", &G::PLayer_Level_Position);
    b.field("Pick_Posoition", &G::Pick_Posoition);
    b.field("Complete_Position", &G::Complete_Position);
    b.field("Playerget_Position", &G::Playerget_Position);
    b.field("Park_Here", &G::Park_Here);
    b.field("Parking_Effect", &G::Parking_Effect);
    b.field("Man_Characters", &G::Man_Characters);
    b.field("Girl_Characters", &G::Girl_Characters);
    b.field("Lvl1Panel", &G::Lvl1Panel);
    b.field("SkyBox_Material", &G::SkyBox_Material);
    b.field("Road_PlanMat", &G::Road_PlanMat);
    b.field("Road_RainMat", &G::Road_RainMat);
    b.field("PlanFloor_Planmat", &G::PlanFloor_Planmat);
    b.field("PlanFloor_RainMat", &G::PlanFloor_RainMat);
    b.field("Rcc_Cam", &G::Rcc_Cam);
    b.field("Start_Person", &G::Start_Person);
    b.field("Start_Person1", &G::Start_Person1);
    b.field("TimeLineL1", &G::TimeLineL1);
    b.field("TimeLineL3", &G::TimeLineL3);
    b.field("TimeLineL5", &G::TimeLineL5);
    b.field("TimeLineL8", &G::TimeLineL8);
    b.field("TimeLineL9", &G::TimeLineL9);
    b.field("instruction_panels", &G::instruction_panels);
    b.field("Skip_Cutscene_Btn", &G::Skip_Cutscene_Btn);
    b.field("Engine_Button1", &G::Engine_Button1);
    // Not the same as Control_Panel further down, the names differ only in one capital. This one
    // is a sign that the bus can be driven; the other covers the level and blocks the keys.
    b.field("Control_panel", &G::Control_panel);
    b.field("Race_Panel", &G::Race_Panel);
    b.field("Controlls", &G::Controlls);
    b.field("Race_Btn", &G::Race_Btn);
    b.field("Fast_Btn", &G::Fast_Btn);
    b.field("Black_Panel", &G::Black_Panel);
    b.field("Comp_Panel", &G::Comp_Panel);
    b.field("Pause_Panel", &G::Pause_Panel);
    b.field("Toll_Panel", &G::Toll_Panel);
    b.field("Ad_Panel", &G::Ad_Panel);
    b.field("Control_Panel", &G::Control_Panel);
    b.field("City_Barrier1", &G::City_Barrier1);
    b.field("City_Barrier2", &G::City_Barrier2);
    b.field("Offroad_Barrier1", &G::Offroad_Barrier1);
    b.field("Offroad_Barrier2", &G::Offroad_Barrier2);
    b.field("L3Pick_Cam", &G::L3Pick_Cam);
    b.field("CutsceneL3", &G::CutsceneL3);
    b.field("CutsceneL3_Cam", &G::CutsceneL3_Cam);
    b.field("Trafficstop_Cubes", &G::Trafficstop_Cubes);
    b.field("Road", &G::Road);
    b.field("Plan_Floor", &G::Plan_Floor);
    b.field("Plan_Floor1", &G::Plan_Floor1);
    b.field("D_Light", &G::D_Light);
    b.field("Traffic", &G::Traffic);
    b.field("Bus_ENV", &G::Bus_ENV);
    b.field("player_transform", &G::player_transform);
    b.field("PLayer_Position", &G::PLayer_Position);
    b.field("Music", &G::Music);
    b.field("Sound", &G::Sound);
    b.field("Checkpoint_Sound", &G::Checkpoint_Sound);
    b.field("Horn_sound", &G::Horn_sound);
    b.field("Wiper_sound", &G::Wiper_sound);
    b.field("Enginestart_Sound", &G::Enginestart_Sound);
    b.field("seatbeltwarning_Sound", &G::seatbeltwarning_Sound);
    b.field("lvl1_Startsound", &G::lvl1_Startsound);
    b.field("Pickpocketer", &G::Pickpocketer);
    b.field("Enjoy_journey", &G::Enjoy_journey);
    b.field("departuretime", &G::departuretime);
    b.field("Fasten_Seatbelt", &G::Fasten_Seatbelt);
    b.field("Beep_Sound", &G::Beep_Sound);
    b.field("Aware_Sound", &G::Aware_Sound);
    b.field("Bus_DoorSound", &G::Bus_DoorSound);
    b.field("UI_BGSound", &G::UI_BGSound);
    b.field("Level_Cash", &G::Level_Cash);
    b.field("Total_Cash", &G::Total_Cash);
    b.field("Checkpoint_Cash", &G::Checkpoint_Cash).field("Race_Hint", &G::Race_Hint);
    b.field("Level_Time", &G::Level_Time);
    b.field("Total_Cash_Main", &G::Total_Cash_Main);
    b.field("Race", &G::Race);
    b.field("Brake", &G::Brake);
    b.field("Race_Sprite", &G::Race_Sprite);
    b.field("Brake_Sprite", &G::Brake_Sprite);
    b.field("RotateSpeed", &G::RotateSpeed);
    b.field("Ramsize", &G::Ramsize);
    b.field("deviceRam", &G::deviceRam);
    // Only this flag is registered; the handle activeCoroutine is run-time state and has no name
    // here.
    b.field("isCoroutineRunning", &G::isCoroutineRunning);
    b.field("cross_promotion_url", &G::cross_promotion_url);
    // Commands take no arguments, which is why variants come as pairs, such as X1 and X2 or Touch
    // and Steering, each calling a private helper with a fixed value.
    b.command("StartMyCoroutines", &G::StartMyCoroutines);
    b.command("StopMyCoroutines", &G::StopMyCoroutines);
    b.command("Stop_Cutscene", &G::Stop_Cutscene);
    b.command("Pause", &G::Pause);
    b.command("Resume", &G::Resume);
    b.command("Restart", &G::Restart);
    b.command("Pause_Home", &G::Pause_Home);
    b.command("Home", &G::Home);
    b.command("Next_Level", &G::Next_Level);
    b.command("LoadingNext", &G::LoadingNext);
    b.command("NextFrom_Control", &G::NextFrom_Control);
    b.command("Skip_Button", &G::Skip_Button);
    b.command("SkipNOAD", &G::SkipNOAD);
    b.command("Fast", &G::Fast);
    b.command("Down", &G::Down);
    b.command("TollOK", &G::TollOK);
    b.command("Start_Engine", &G::Start_Engine);
    b.command("Engine_ON", &G::Engine_ON);
    b.command("Engine_OFF", &G::Engine_OFF);
    b.command("Horn", &G::Horn);
    b.command("Race_Down", &G::Race_Down);
    b.command("Race_Up", &G::Race_Up);
    b.command("Brake_Down", &G::Brake_Down);
    b.command("Brake_Up", &G::Brake_Up);
    b.command("X1", &G::X1);
    b.command("X2", &G::X2);
    b.command("HeadlightON", &G::HeadlightON);
    b.command("HeadlightOFF", &G::HeadlightOFF);
    b.command("IndicatorOn", &G::IndicatorOn);
    b.command("IndicatorOff", &G::IndicatorOff);
    b.command("LeftIndicatorON", &G::LeftIndicatorON);
    b.command("LeftIndicatorOFF", &G::LeftIndicatorOFF);
    b.command("RightIndicatorON", &G::RightIndicatorON);
    b.command("RightIndicatorOFF", &G::RightIndicatorOFF);
    b.command("VipersON", &G::VipersON);
    b.command("VipersOFF", &G::VipersOFF);
    b.command("Fan_ON", &G::Fan_ON);
    b.command("Fan_OFF", &G::Fan_OFF);
    b.command("Touch", &G::Touch);
    b.command("Touch_control", &G::Touch_control);
    b.command("Steering", &G::Steering);
    b.command("Steering_control", &G::Steering_control);
    b.command("Music_ON", &G::Music_ON);
    b.command("Music_OFF", &G::Music_OFF);
    b.command("Sound_ON", &G::Sound_ON);
    b.command("Sound_OFF", &G::Sound_OFF);
    b.command("AeroplanAD", &G::AeroplanAD);
    // Registered apart from the commands because these return an engine::Sequence that runs over
    // time. WaitIfRunning() returns one too, but needs a number of seconds and is left out.
    b.sequence("StartL1", &G::StartL1);
    b.sequence("StartL3", &G::StartL3);
    b.sequence("StartL5", &G::StartL5);
    b.sequence("StartL8", &G::StartL8);
}

}  // namespace game
