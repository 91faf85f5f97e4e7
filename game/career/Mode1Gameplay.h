// The city level controller. One per city level scene: at scene start it activates level
// LevelNO and bus _index, places the bus, sets materials, lighting, fog and sky, logs the entry
// event and starts the level's opening; every frame it keeps the cash display, the bus markers
// and the sky's turn current. The driving screen's, pause panel's and completion panel's buttons
// are bound to its commands. Split by concern: Mode1Gameplay.cpp (creation, level start, every
// frame), Mode1Gameplay_openings.cpp (the level openings and their skip),
// Mode1Gameplay_commands.cpp (the in-level commands and loading sequences).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/path/path.h"

namespace game {

class Mode1Player;

// The alighting walkers of one bus, indexed 0 to 36 across all levels.
struct DropChar {
    std::vector<engine::Ref<engine::GameObject>> Drop_Characters;
    static void describe(engine::RecordBuilder<DropChar>& r);
};

class Mode1Gameplay : public engine::Behaviour {
public:
    template <class T>
    using Ref = engine::Ref<T>;
    using Object = Ref<engine::GameObject>;
    using Objects = std::vector<Object>;

    static inline engine::Static<engine::Ref<Mode1Gameplay>> instance{nullptr};

    // Per bus, indexed with _index.
    Objects Bus_Player;
    std::vector<Ref<Mode1Player>> player;
    Objects Player_Cam;  // boarding cameras; animator "forward"/"back"
    Objects Bus_Door;    // animator "open"/"close"
    Objects Cam1L1;
    Objects Bus_Driver;
    std::vector<Ref<kit::Path>> Pick_Waypoint, Pickwaypoint2, Pick_WaypointL3;
    std::vector<Ref<kit::Path>> Drop_Waypoint, Drop_Waypoint1;
    Objects Filled_Characters;
    std::vector<DropChar> dropChars;
    Objects Filled_Character_Bus1, Filled_Character_Bus2, Filled_Character_Bus3,
        Filled_Character_Bus4;
    std::vector<Ref<engine::ParticleBurst>> Coins;
    Objects viper, Fan;
    Objects Headlights, Indicator, LeftIndicator, RightIndicator;

    // Per level and per stop.
    Objects Levels;                 // by LevelNO
    Objects PLayer_Level_Position;  // by sequence label - 1
    Objects Pick_Posoition, Complete_Position, Playerget_Position;
    Objects Park_Here, Parking_Effect;
    Objects Man_Characters, Girl_Characters;
    Objects Lvl1Panel;
    std::vector<Ref<engine::Material>> SkyBox_Material;  // 0 clear, 1 rain
    std::vector<Ref<engine::Material>> Road_PlanMat, Road_RainMat;
    Ref<engine::Material> PlanFloor_Planmat, PlanFloor_RainMat;

    // Single objects.
    Object Rcc_Cam, Start_Person, Start_Person1;
    Object TimeLineL1, TimeLineL3, TimeLineL5, TimeLineL8, TimeLineL9;
    Object instruction_panels, Skip_Cutscene_Btn, Engine_Button1, Control_panel, Race_Panel;
    Object Controlls, Race_Btn, Fast_Btn, Black_Panel, Comp_Panel, Pause_Panel, Toll_Panel;
    Object Ad_Panel, Control_Panel;
    Object City_Barrier1, City_Barrier2, Offroad_Barrier1, Offroad_Barrier2;
    Object L3Pick_Cam, CutsceneL3, CutsceneL3_Cam, Trafficstop_Cubes;
    Ref<engine::MeshRenderer> Road, Plan_Floor, Plan_Floor1;
    Ref<engine::Light> D_Light;
    Object Traffic, Bus_ENV, player_transform, PLayer_Position;

    // Audio.
    Ref<engine::AudioSource> Music, Sound, Checkpoint_Sound, Horn_sound, Wiper_sound,
        Enginestart_Sound, seatbeltwarning_Sound, lvl1_Startsound, Pickpocketer, Enjoy_journey,
        departuretime, Fasten_Seatbelt, Beep_Sound, Aware_Sound, Bus_DoorSound, UI_BGSound;

    // User interface.
    Ref<engine::ui::Text> Level_Cash, Total_Cash, Total_Cash_Main;
    // The completion panel's pay for the checkpoints passed; the driving hint's line.
    Ref<engine::ui::Text> Checkpoint_Cash, Race_Hint;
    Ref<engine::ui::Text> Level_Time;  // the completion panel's time of the level, m:ss
    Ref<engine::ui::Image> Race, Brake;
    std::vector<std::string> Race_Sprite, Brake_Sprite;  // 0 released, 1 pressed

    // Numbers and state.
    float RotateSpeed = 1;
    int Ramsize = 3072;
    float deviceRam = 0;
    engine::SequenceHandle activeCoroutine;
    bool isCoroutineRunning = false;

    // The store page of the cross-promoted game opened by AeroplanAD.
    std::string cross_promotion_url;

    void awake() override;
    void on_enable() override;
    void start() override;
    void update() override;
    void fixed_update() override;

    // Level openings.
    void StartMyCoroutines();
    void StopMyCoroutines();
    engine::Sequence WaitIfRunning(float seconds);
    void Stop_Cutscene();
    // What stopping an opening does in its level (the level table's stop column).
    void StopL1();
    void StopL3();
    void StopFilmedOpening();  // LevelNO 3 and 6: the level's start timeline hidden
    engine::Sequence StartL1();
    engine::Sequence StartL3();
    engine::Sequence StartL5();
    engine::Sequence StartL8();

    // In-level commands.
    void Pause();
    void Resume();
    void Restart();
    void Pause_Home();
    void Home();
    void Next_Level();
    void LoadingNext();
    void NextFrom_Control();
    void Skip_Button();
    void SkipNOAD();
    void Fast();
    void Down();
    void TollOK();
    void Start_Engine();
    void Engine_ON();
    void Engine_OFF();
    void Horn();
    void Race_Down();
    void Race_Up();
    void Brake_Down();
    void Brake_Up();
    void X1();
    void X2();
    void HeadlightON();
    void HeadlightOFF();
    void IndicatorOn();
    void IndicatorOff();
    void LeftIndicatorON();
    void LeftIndicatorOFF();
    void RightIndicatorON();
    void RightIndicatorOFF();
    void VipersON();
    void VipersOFF();
    void Fan_ON();
    void Fan_OFF();
    void Touch();
    void Touch_control();
    void Steering();
    void Steering_control();
    void Music_ON();
    void Music_OFF();
    void Sound_ON();
    void Sound_OFF();
    void AeroplanAD();

    // Shared with the bus behaviour: the selected bus and its behaviour.
    engine::GameObject& bus() const;
    Mode1Player& bus_player() const;
    // Per-bus entry _index of an array; a missing entry throws MissingReference.
    template <class T>
    T& of_bus(const std::vector<Ref<T>>& per_bus) const {
        return *at(per_bus, bus_index());
    }
    template <class T>
    static const Ref<T>& at(const std::vector<Ref<T>>& array, int i) {
        if (i < 0 || std::size_t(i) >= array.size())
            throw engine::MissingReference("missing reference: no entry " + std::to_string(i));
        return array[std::size_t(i)];
    }
    static int bus_index();
    static int level_no();
    // The sequence label of a level (1 for L1 ... 10 for L10); 0 for a number with no level.
    static int label(int level_no);
    // Clear floor materials of the level start; also the bus behaviour's start.
    void set_clear_floor();
    void log_entry_event();

private:
    // What the driving keys' commands do in the city (driving_keys.h).
    void register_commands();
    // A panel is over the whole level: the completion, the ticket sale, an ad, the black
    // screen.
    bool covered() const;
    // The bus is being driven: its controls or aids are up, no opening is playing, nothing
    // paused or covers the level.
    bool driving() const;
    engine::Sequence loading(std::string_view scene);
    void set_mobile_control(int value);
    void apply_speed_preset(bool second);
    void follow_race_hint();
    void follow_engine_button();
};

}  // namespace game
