// Every key of the persistent store, in one place, character for character. Per-item keys
// append the item's 0-based index in plain decimal ("levels12", "Vehicle0"). The comment on each
// key gives its type and the default its readers use when it is absent.
#pragma once

#include <string>
#include <string_view>

namespace game::keys {

inline constexpr std::string_view TotalCash = "TotalCash";  // int, 0: cash balance
inline constexpr std::string_view MobileControl =
    "MobileControl";  // int: 0 touch, 1 wheel; read back at start-up
inline constexpr std::string_view CameraView =
    "CameraView";  // int, 1: the driving view, 0 cockpit, 1 chase, 2 high
inline constexpr std::string_view Music = "Music";              // int, write-only: 1 on, 2 off
inline constexpr std::string_view MusicVolume = "MusicVolume";  // float, 1.0
inline constexpr std::string_view SoundVolume = "SoundVolume";  // float, 1.0
inline constexpr std::string_view DailyRewardDay = "DailyRewardDay";  // int, 0
inline constexpr std::string_view NextRewardTime = "NextRewardTime";  // string, "" (now)
inline constexpr std::string_view SavedDate = "SavedDate";            // string, absent (now)
inline constexpr std::string_view Rewardscore = "Rewardscore";        // float, 0.0
inline constexpr std::string_view once = "once";                      // int, 0
inline constexpr std::string_view Rewards = "Rewards";                // float, write-only
inline constexpr std::string_view Reward = "Reward";                  // string, "": "Day1".."Day7"
inline constexpr std::string_view SpinButtonState = "SpinButtonState";  // int, presence tested
inline constexpr std::string_view Spin = "Spin";                        // int, write-only
inline constexpr std::string_view PlayerName = "PlayerName";            // string, presence tested
inline constexpr std::string_view PlayerAvatar = "PlayerAvatar";        // int, 0
inline constexpr std::string_view PlayerFlag = "PlayerFlag";            // int, 0
inline constexpr std::string_view Once = "Once";                        // int, 0: first-run profile
inline constexpr std::string_view name = "name";                        // string, "Player Name"
inline constexpr std::string_view pic = "pic";            // string, "": "image1".."image6"
inline constexpr std::string_view flagname = "flagname";  // string, ""
inline constexpr std::string_view male = "male";          // int, 0
inline constexpr std::string_view fmale = "fmale";        // int, 0
inline constexpr std::string_view Oncee = "Oncee";        // int, write-only
inline constexpr std::string_view Tavrin = "Tavrin";      // int, write-only
inline constexpr std::string_view SelectedSkybox = "SelectedSkybox";  // string, presence tested
inline constexpr std::string_view currentSkyboxName = "currentSkyboxName";  // string, ""

inline constexpr std::string_view DefaultPlayerName = "Player Name";

// "levels" + n: int, 1 = the level whose LevelNO is n has been completed.
std::string levels(int level_no);
// "Vehicle" + n: int, 1 = bus n is owned.
std::string Vehicle(int bus_index);

}  // namespace game::keys
