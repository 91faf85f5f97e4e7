// The analytics event names. Each name is the whole message; the running number inside it is
// never parsed. The per-level names of the city career follow one rule, built here once for
// level label L (1 to 10) with b = 10·L + 9; the other names are listed as they are.
#pragma once

#include <string>
#include <string_view>

namespace game::events {

std::string SelectLVL(int label);                   // 8 + L:    "New_Event_No_9_SelectLVL_1"
std::string UEnterLVL(int label);                   // b:        "New_Event_No_19_UEnterLVL_1"
std::string Pause(int label);                       // b + 1:    "New_Event_No_20_LVL1_Pause"
std::string PauseToHome(int label);                 // b + 2:    "New_Event_N0_21_LVL1Pause_TO_Home"
std::string Checkpoint(int label, int checkpoint);  // b + 2 + k: "New_Event_N0_22_LVL1_CP1"
std::string Complete(int label);                    // b + 7:    "New_Event_N0_26_LVL1_Complete"
std::string CompleteToNext(int label);              // b + 8:    "New_Event_N0_27_LVL1_Cmp_to_Nxt"
std::string CompleteToHome(int label);              // b + 9:    "New_Event_N0_28_LVL1_Cmp_to_Home"
std::string Skip(int label);                        // 118 + 2L: "New_Event_No_120_LVL1_skipbtn"
std::string AfterSkip(int label);                   // 119 + 2L: "New_Event_No_121_LVL1_After_Skip"
std::string PauseToResume(int label);  // 139 + L:  "New_Event_N0_140_LVL1Pause_TO_Resume"

inline constexpr std::string_view Level1Complete = "Event_NO_8_Level_NO_1_Complete";
inline constexpr std::string_view Level10Complete = "Event_NO_53_Level_NO_10_Complete";
inline constexpr std::string_view Policy_Btn = "New_Event_No_1_Policy_Btn";
inline constexpr std::string_view Flag_Select_Btn = "New_Event_No_2_Flag_Select_Btn";
inline constexpr std::string_view menu_Play_Btn = "New_Event_No_3_menu_Play_Btn";
inline constexpr std::string_view Exit_Btn = "New_Event_No_4_Exit_Btn";
inline constexpr std::string_view Exit_yes_Btn = "New_Event_No_5_Exit_yes_Btn";
inline constexpr std::string_view FirstMode_Btn = "New_Event_No_7_1stMode_Btn";
inline constexpr std::string_view UPressLVL1_race = "New_Event_No_119_UPressLVL1_race";
inline constexpr std::string_view ReadMore_Privacy_Btn = "New_Event_No_150_ReadMore_Privacy_Btn";
inline constexpr std::string_view Back_From_Garage = "New_Event_No_151_Back_From_Garage";
inline constexpr std::string_view Back_From_Mode = "New_Event_No_152_Back_From_Mode";
inline constexpr std::string_view Back_From_Levels = "New_Event_No_153_Back_From_Levels";
inline constexpr std::string_view LVL1_Cutscene_Stop = "New_Event_No_155_LVL1_Cutscene_Stop";
inline constexpr std::string_view LVL2_Cutscene_Stop = "New_Event_No_156_LVL2_Cutscene_Stop";
inline constexpr std::string_view LVL4_Cutscene_Stop = "New_Event_No_157_LVL4_Cutscene_Stop";
inline constexpr std::string_view LVL7_Cutscene_Stop = "New_Event_No_158_LVL7_Cutscene_Stop";
inline constexpr std::string_view mainmenu_Privacy_Btn = "New_Event_No_159_mainmenu_Privacy_Btn";
inline constexpr std::string_view Character_Select_Btn = "New_Event_No_160_Character_Select_Btn";
inline constexpr std::string_view Settings_Save_Select_Btn =
    "New_Event_No_162_Settings_Save_Select_Btn";
inline constexpr std::string_view MoreGames_Select_Btn = "New_Event_No_163_MoreGames_Select_Btn";
inline constexpr std::string_view RateUS_Select_Btn = "New_Event_No_164_RateUS_Select_Btn";

}  // namespace game::events
