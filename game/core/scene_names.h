// The scenes of the build, by name and build position. The city level scene answers to both
// "Gameplay" and "GamePlay"; "Gameplay2" is the scene the off-road restart opens.
#pragma once

#include <string_view>

namespace game::scenes {

inline constexpr std::string_view Startup = "Startup";  // build position 0: services, SceneLoad
inline constexpr std::string_view Splash = "Splash";    // build position 1
inline constexpr std::string_view Garage = "Garage";
inline constexpr std::string_view LevelSellection = "LevelSellection";
inline constexpr std::string_view Gameplay = "Gameplay";
inline constexpr std::string_view GamePlay = "GamePlay";
inline constexpr std::string_view OffRoad = "OffRoad";
inline constexpr std::string_view Gameplay2 = "Gameplay2";

enum BuildPosition : int {
    kStartup = 0,
    kSplash = 1,
    kGarage = 2,
    kLevelSellection = 3,
    kGameplay = 4,
    kOffRoad = 5,
    kGameplay2 = 6,
};

}  // namespace game::scenes
