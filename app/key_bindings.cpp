/*
 * Passes the pump on to the game's driving key bindings.
 */
#include "app/key_bindings.h"

#include "game/core/driving_keys.h"

namespace app {

void bind_game_keys(engine::EventPump& pump) {
    game::bind_driving_keys(pump);
}

}  // namespace app
