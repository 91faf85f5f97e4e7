// The career's ten city levels, one row per LevelNO: the level's sequence label, how the level
// controller starts it, its opening and the opening's stop, the bus behaviour's boarding and its
// skip, and the drop-off trigger that ends it. The controller (Mode1Gameplay) and the bus
// behaviour (Mode1Player) read their columns from here; the city map's reader checks its labels.
#pragma once

#include <array>
#include <string_view>

#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/core/analytics_events.h"

namespace game::career {

using Member = engine::Ref<engine::GameObject> Mode1Gameplay::*;

enum class Floor { clear, rain, clear_but_second_floor };

// What Mode1Gameplay::start does for the level.
struct LevelStart {
    Floor floor = Floor::clear;
    // PLayer_Level_Position entry the bus is placed on; -1: the level begins with boarding and
    // the bus behaviour runs the floor and the entry event when it starts.
    int pose = -1;
    bool engine_button = false;
    bool first_level_setup = false;  // driving camera disabled, lighting L1, driver hidden
    bool rain_setup = false;         // lighting L3, the rain effect shown
    Member timeline = nullptr;       // shown with Rcc_Cam hidden; the opening's stop hides it
};

// The controller's opening of the level, and what stopping it early does.
struct Opening {
    engine::Sequence (Mode1Gameplay::*sequence)() = nullptr;  // none: the level has no opening
    const char* name = nullptr;
    const char* message = nullptr;
    void (Mode1Gameplay::*stop)() = nullptr;
    std::string_view stop_event = {};
};

// A boarding sequence of the bus behaviour.
struct Boarding {
    engine::Sequence (Mode1Player::*sequence)() = nullptr;
    const char* name = nullptr;
};

struct Range {
    int first = 0, last = -1;  // empty unless set
};

// The skip of a boarding: walkers hidden, seated figures shown, the control shown again.
struct Skip {
    Range girls = {}, men = {};
    Range seated = {0, 5};
    bool engine_button = false;        // Engine_Button1 instead of Controlls
    const char* name = nullptr;        // the bus behaviour's command that runs it
    bool shows_driving_camera = true;  // Rcc_Cam shown again
    bool hides_stop_camera = true;     // L3Pick_Cam hidden
    bool sets_bus_ahead = false;       // the bus placed on Playerget_Position 1
    bool starts_music = false;
};

// The drop-off trigger: what it hides, lets off and runs.
struct DropOff {
    std::string_view tag;
    int effect = -1;                          // Parking_Effect entry hidden, -1 none
    int marker = -1;                          // Park_Here entry hidden, -1 none
    int first_walker = -1, last_walker = -1;  // Drop_Characters activated; first -1: none
    bool keeps_seated = false;                // Filled_Characters stays shown
    bool interpolation_off = true;
    engine::Sequence (Mode1Player::*sequence)() = nullptr;
    const char* sequence_name = nullptr;
    // The completion event only when the trigger is met in its own level (not from another).
    bool event_only_in_its_level = false;
};

struct CareerLevel {
    int label;  // the sequence label: L1 ... L10
    LevelStart start = {};
    Opening opening = {};
    // Levels with two stops (LevelNO 6) board at the one the bus reached: `boarding` at the
    // first, `second_boarding` at the second, each with its own skip.
    Boarding boarding;
    Boarding second_boarding = {};
    Skip skip;
    Skip second_skip = {};
    DropOff drop_off;

    bool begins_with_boarding() const { return start.pose < 0; }
    bool has_two_stops() const { return second_boarding.sequence != nullptr; }
};

// Every level, indexed by LevelNO.
inline constexpr std::array<CareerLevel, 10> kCareerLevels = {{
    {.label = 1,
     .start = {.pose = 0, .first_level_setup = true},
     .opening = {.sequence = &Mode1Gameplay::StartL1,
                 .name = "StartL1",
                 .message = "Starting Level 1 Coroutine",
                 .stop = &Mode1Gameplay::StopL1,
                 .stop_event = events::LVL1_Cutscene_Stop},
     .boarding = {&Mode1Player::PickPassengerL1, "PickPassengerL1"},
     .skip = {.girls = {0, 1},
              .men = {0, 3},
              .name = "SkipPassengerL1",
              .shows_driving_camera = false,
              .hides_stop_camera = false},
     .drop_off = {.tag = "CmpCubeL1",
                  .first_walker = 0,
                  .last_walker = 5,
                  .sequence = &Mode1Player::CompL1,
                  .sequence_name = "CompL1"}},
    {.label = 3,
     .start = {.floor = Floor::rain, .pose = 2, .rain_setup = true},
     .opening = {.sequence = &Mode1Gameplay::StartL3,
                 .name = "StartL3",
                 .message = "Starting Level 3 Coroutine",
                 .stop = &Mode1Gameplay::StopL3,
                 .stop_event = events::LVL2_Cutscene_Stop},
     .boarding = {&Mode1Player::PickPassengerL3, "PickPassengerL3"},
     .skip = {.girls = {4, 4},
              .men = {6, 9},
              .seated = {0, 4},
              .name = "SkipPassengerL3",
              .shows_driving_camera = false,
              .sets_bus_ahead = true},
     .drop_off = {.tag = "CmpCubeL3",
                  .effect = 4,
                  .keeps_seated = true,
                  .sequence = &Mode1Player::CompL3,
                  .sequence_name = "CompL3"}},
    {.label = 4,
     .start = {.floor = Floor::clear_but_second_floor, .pose = 3, .engine_button = true},
     .boarding = {&Mode1Player::PickPassengersL4, "PickPassengersL4"},
     .skip = {.girls = {5, 7}, .men = {10, 12}, .name = "SkipPassengerL4"},
     .drop_off = {.tag = "CmpCubeL4",
                  .effect = 6,
                  .first_walker = 10,
                  .last_walker = 15,
                  .sequence = &Mode1Player::CompL4,
                  .sequence_name = "CompL4"}},
    {.label = 5,
     .start = {.pose = 4, .timeline = &Mode1Gameplay::TimeLineL5},
     .opening = {.sequence = &Mode1Gameplay::StartL5,
                 .name = "StartL5",
                 .message = "Starting Level 5 Coroutine",
                 .stop = &Mode1Gameplay::StopFilmedOpening,
                 .stop_event = events::LVL4_Cutscene_Stop},
     .boarding = {&Mode1Player::PickPassengersL5, "PickPassengersL5"},
     .skip = {.girls = {8, 10}, .men = {13, 15}, .name = "SkipPassengerL5"},
     .drop_off = {.tag = "CmpCubeL5",
                  .effect = 8,
                  .first_walker = 16,
                  .last_walker = 21,
                  .sequence = &Mode1Player::CompL5,
                  .sequence_name = "CompL5"}},
    {.label = 6,
     .boarding = {&Mode1Player::StartL6, "StartL6"},
     .skip = {.girls = {11, 11},
              .men = {16, 18},
              .engine_button = true,
              .name = "SkipPassengerL6",
              .hides_stop_camera = false},
     .drop_off = {.tag = "CmpCubeL6",
                  .effect = 9,
                  .first_walker = 22,
                  .last_walker = 25,
                  .sequence = &Mode1Player::CompL6,
                  .sequence_name = "CompL6",
                  .event_only_in_its_level = true}},
    {.label = 7,
     .boarding = {&Mode1Player::StartL7, "StartL7"},
     .skip = {.girls = {12, 12}, .men = {19, 22}, .engine_button = true, .name = "SkipPassengerL7"},
     .drop_off = {.tag = "CmpCubeL7",
                  .effect = 10,
                  .first_walker = 26,
                  .last_walker = 30,
                  .sequence = &Mode1Player::CompL7,
                  .sequence_name = "CompL7"}},
    {.label = 8,
     .start = {.pose = 7, .timeline = &Mode1Gameplay::TimeLineL8},
     .opening = {.sequence = &Mode1Gameplay::StartL8,
                 .name = "StartL8",
                 .message = "Starting Level 8 Coroutine",
                 .stop = &Mode1Gameplay::StopFilmedOpening,
                 .stop_event = events::LVL7_Cutscene_Stop},
     .boarding = {&Mode1Player::PickPassengers1L8, "PickPassengers1L8"},
     .second_boarding = {&Mode1Player::PickPassengers2L8, "PickPassengers2L8"},
     .skip = {.girls = {13, 13}, .men = {23, 24}, .seated = {0, 2}, .name = "SkipPassengerL8_1"},
     .second_skip =
         {.girls = {14, 15}, .men = {25, 25}, .seated = {3, 5}, .name = "SkipPassengerL8_2"},
     .drop_off = {.tag = "CmpCubeL8",
                  .effect = 13,
                  .first_walker = 31,
                  .last_walker = 36,
                  .interpolation_off = false,
                  .sequence = &Mode1Player::CompL8,
                  .sequence_name = "CompL8"}},
    {.label = 9,
     .boarding = {&Mode1Player::StartL9, "StartL9"},
     .skip = {.girls = {16, 18}, .men = {26, 28}, .engine_button = true, .name = "SkipPassengerL9"},
     .drop_off = {.tag = "CmpCubeL9",
                  .effect = 14,
                  .marker = 7,
                  .first_walker = 16,
                  .last_walker = 21,
                  .interpolation_off = false,
                  .sequence = &Mode1Player::CompL5,
                  .sequence_name = "CompL5"}},
    {.label = 10,
     .start = {.pose = 9, .engine_button = true},
     .boarding = {&Mode1Player::PickPassengersL10, "PickPassengersL10"},
     .skip = {.girls = {19, 21}, .men = {29, 31}, .name = "SkipPassengerL10"},
     .drop_off = {.tag = "CmpCubeL10",
                  .effect = 16,
                  .marker = 9,
                  .first_walker = 10,
                  .last_walker = 15,
                  .interpolation_off = false,
                  .sequence = &Mode1Player::CompL4,
                  .sequence_name = "CompL4"}},
    {.label = 2,
     .start = {.pose = 1, .engine_button = true},
     .boarding = {&Mode1Player::PickPassengersL2, "PickPassengersL2"},
     .skip = {.girls = {22, 23},
              .men = {32, 33},
              .name = "SkipPassengerL2",
              .hides_stop_camera = false,
              .starts_music = true},
     .drop_off = {.tag = "CmpCubeL2",
                  .first_walker = 6,
                  .last_walker = 9,
                  .sequence = &Mode1Player::CompL2,
                  .sequence_name = "CompL2"}},
}};

// The row of LevelNO `level_no`; nullptr for a number with no level.
constexpr const CareerLevel* career_level(int level_no) {
    if (level_no < 0 || level_no >= int(kCareerLevels.size())) return nullptr;
    return &kCareerLevels[std::size_t(level_no)];
}

}  // namespace game::career
