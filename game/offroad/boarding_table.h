// The off-road boardings, one row per stop scene: Player's Loading sequences of the ten levels
// (and the second stops of LevelNO 1 and 7) each play their row through the same shape (see
// Player_sequences.cpp): wait, open the view, open the door, walk the row's passengers in one
// after the other, close the door, swing the camera back, hand the bus back to the driver.
#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

#include "game/offroad/Gameplay.h"

namespace game {

// How a boarding opens the view: the boarding camera with its swing, the cameras first and the
// swing two seconds later, or the swing alone (the level start switched the cameras).
enum class View { normal, split, forward_only };

struct Boarding {
    std::string_view sequence;  // the Player sequence that plays it
    float wait_before_view;     // seconds from the stop to the view's turn
    View view;
    bool clears_close = false;  // the door's "close" cleared as it opens
    bool open_sound = true;
    int first_walker;  // character entries, setting off in order one second apart
    int walkers;
    Gameplay::Paths Gameplay::*path = &Gameplay::Path;
    float wait_after_last_walker;
    float wait_after_door_closes;
    // At the end, in this order.
    bool drive_safe = false;  // the "drive safe" announcement
    int panel = -1;           // Instruct_pannel entry shown, -1 none
    bool controls = true;     // the driving controls shown
};

inline constexpr std::array<Boarding, 12> kBoardings = {{
    {.sequence = "LoadingL1",
     .wait_before_view = 1,
     .view = View::normal,
     .first_walker = 0,
     .walkers = 4,
     .wait_after_last_walker = 6,
     .wait_after_door_closes = 1,
     .drive_safe = true},
    {.sequence = "LoadingL2",
     .wait_before_view = 1,
     .view = View::normal,
     .first_walker = 4,
     .walkers = 2,
     .path = &Gameplay::Path2,
     .wait_after_last_walker = 7,
     .wait_after_door_closes = 1},
    {.sequence = "Loading2L2",
     .wait_before_view = 1,
     .view = View::normal,
     .clears_close = true,
     .first_walker = 6,
     .walkers = 2,
     .path = &Gameplay::Path2,
     .wait_after_last_walker = 7,
     .wait_after_door_closes = 1,
     .panel = 2},
    {.sequence = "LoadingL3",
     .wait_before_view = 1,
     .view = View::normal,
     .first_walker = 8,
     .walkers = 4,
     .wait_after_last_walker = 6,
     .wait_after_door_closes = 1},
    {.sequence = "LoadingL4",
     .wait_before_view = 1,
     .view = View::normal,
     .first_walker = 12,
     .walkers = 4,
     .wait_after_last_walker = 6,
     .wait_after_door_closes = 1},
    {.sequence = "LoadingL5",
     .wait_before_view = 1,
     .view = View::normal,
     .first_walker = 16,
     .walkers = 4,
     .wait_after_last_walker = 6,
     .wait_after_door_closes = 1},
    {.sequence = "LoadingL6",
     .wait_before_view = 1,
     .view = View::normal,
     .first_walker = 20,
     .walkers = 4,
     .wait_after_last_walker = 6,
     .wait_after_door_closes = 1},
    {.sequence = "LoadingL7",
     .wait_before_view = 2,
     .view = View::forward_only,
     .clears_close = true,
     .first_walker = 24,
     .walkers = 4,
     .wait_after_last_walker = 5,
     .wait_after_door_closes = 2,
     .panel = 7,
     .controls = false},
    {.sequence = "LoadingL8",
     .wait_before_view = 1,
     .view = View::split,
     .clears_close = true,
     .first_walker = 28,
     .walkers = 2,
     .wait_after_last_walker = 3,
     .wait_after_door_closes = 2},
    {.sequence = "Loading2L8",
     .wait_before_view = 1,
     .view = View::split,
     .clears_close = true,
     .first_walker = 30,
     .walkers = 2,
     .wait_after_last_walker = 3,
     .wait_after_door_closes = 2},
    {.sequence = "LoadingL9",
     .wait_before_view = 2,
     .view = View::forward_only,
     .clears_close = true,
     .first_walker = 32,
     .walkers = 4,
     .wait_after_last_walker = 5,
     .wait_after_door_closes = 2,
     .panel = 9,
     .controls = false},
    {.sequence = "LoadingL10",
     .wait_before_view = 2,
     .view = View::forward_only,
     .clears_close = true,
     .open_sound = false,
     .first_walker = 36,
     .walkers = 2,
     .wait_after_last_walker = 3,
     .wait_after_door_closes = 2,
     .panel = 10,
     .controls = false},
}};

// The row a sequence plays, found when the caller compiles.
consteval const Boarding& boarding_row(std::string_view sequence) {
    for (const Boarding& row : kBoardings)
        if (row.sequence == sequence) return row;
    throw std::logic_error("no boarding row for this sequence");
}

}  // namespace game
