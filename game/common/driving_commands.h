// The driving commands both modes answer alike (horn, lamps, camera, and the engine where the
// mode has nothing of its own for it): each is done only while the bus is being driven - no pause
// panel, nothing covering the level - and is left untaken otherwise, so the key does nothing.
#pragma once

#include <functional>

#include "engine/core/engine.h"
#include "engine/input/commands.h"

namespace game {

// A command's action doing `act` while `driving()` holds; it says whether it did.
engine::Commands::Action only_while_driving(std::function<bool()> driving,
                                            std::function<void()> act);

// What a mode's driving screen does for the shared commands.
struct DrivingCommands {
    std::function<bool()> driving;    // the bus is being driven now
    std::function<void()> horn;       // the horn button
    std::function<bool()> lamps_lit;  // the headlamps are on
    std::function<void()> lamps_on, lamps_off;
};

// Registers the horn, the lamps (on when off, off when on) and the camera (the next driving
// view) for `owner`, each only while driving.
void set_driving_commands(engine::Commands& c, engine::GameObject& owner, const DrivingCommands& d);

}  // namespace game
