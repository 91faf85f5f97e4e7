// Content files of the animation module: an animator's clips and a timeline's tracks, as JSON.
//
// Animator clips:
//   {"parameters": ["watch"],
//    "clips": [{"parameter": "open", "duration": 1, "blend_back": false,
//               "channels": [{"property": "rotation", "object": "Panel", "to": [0, 90, 0]},
//                            {"property": "number", "binding": "glow", "to": 1},
//                            {"property": "colour", "binding": "tint", "to": [1, 0, 0, 1]}]}],
//    "loops": [{"name": "wipe",
//               "channels": [{"property": "rotation", "object": "Blade", "motion": "oscillate",
//                             "axis": [0, 0, 1], "amplitude": 40, "period": 1.2},
//                            {"property": "rotation", "motion": "spin", "axis": [0, 1, 0],
//                             "degrees_per_second": 360}]}]}
// Positions and scales are 3 numbers, rotations 3 Euler angles in degrees, numbers one number,
// colours 4. "duration" (0.5), "blend_back" (true), "object" ("") and "axis" ([0, 1, 0]) may be
// left out.
//
// Timeline tracks (rotations as Euler angles in degrees):
//   {"tracks": [{"object": "Bus", "keys": [{"time": 0, "position": [0, 0, 0],
//                                           "rotation": [0, 90, 0]}, ...]}]}
//
// A file that is not JSON, has a key this format does not know, or a value of the wrong kind is
// rejected whole: one error line "anim: <source>: <where>: <what>" and nullopt.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/timeline.h"

namespace engine {

// `source` names the text in the error line (a file name, usually).
std::optional<AnimatorClips> parse_animator_clips(std::string_view json, std::string_view source);
std::optional<AnimatorClips> load_animator_clips(const std::filesystem::path& file);

std::optional<std::vector<TimelineTrack>> parse_timeline_tracks(std::string_view json,
                                                                std::string_view source);
std::optional<std::vector<TimelineTrack>> load_timeline_tracks(const std::filesystem::path& file);

}  // namespace engine
