// The driving screens' icons, drawn in code as one-colour coverage pictures (the button's caption
// colour tints them, and they share the text's draw call): the horn, the engine, the camera, the
// lamps and signals, wipers, fan, speed, music, sound, the steering choices, the radio's keys,
// the seat belt and the aids drawer's handle. Added to the TextureLibrary under the names below,
// each only when the library has none of that name yet.
#pragma once

#include "engine/render/texture.h"

namespace game::icons {

inline constexpr const char* kHorn = "icon_horn";
inline constexpr const char* kEngine = "icon_engine";
inline constexpr const char* kCamera = "icon_camera";
inline constexpr const char* kLights = "icon_lights";
inline constexpr const char* kHazards = "icon_hazards";
inline constexpr const char* kSignalLeft = "icon_signal_left";
inline constexpr const char* kSignalRight = "icon_signal_right";
inline constexpr const char* kWipers = "icon_wipers";
inline constexpr const char* kFan = "icon_fan";
inline constexpr const char* kFast = "icon_fast";
inline constexpr const char* kMusic = "icon_music";
inline constexpr const char* kSound = "icon_sound";
inline constexpr const char* kWheel = "icon_wheel";
inline constexpr const char* kArrows = "icon_arrows";
inline constexpr const char* kPrevious = "icon_previous";
inline constexpr const char* kPlay = "icon_play";
inline constexpr const char* kStop = "icon_stop";
inline constexpr const char* kNext = "icon_next";
inline constexpr const char* kSeatBelt = "icon_seat_belt";
inline constexpr const char* kDrawerOpen = "icon_drawer_open";
inline constexpr const char* kDrawerClose = "icon_drawer_close";

// Texels on a side of every icon.
inline constexpr int kIconSize = 64;

void add_drive_icons(engine::TextureLibrary& library);

}  // namespace game::icons
