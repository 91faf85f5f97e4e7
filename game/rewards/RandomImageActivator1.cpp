/*
 * Supplies the end call for the shared countdown, passing control to the game reference, and
 * registers that reference with the shared fields.
 */
#include "game/rewards/RandomImageActivator1.h"

#include "game/career/Mode1Gameplay.h"

namespace game {

void RandomImageActivator1::end_call() {
    game->LoadingNext();
}

REGISTER_CLASS(RandomImageActivator1, "RandomImageActivator1") {
    b.field("game", &RandomImageActivator1::game);
    TicketSale::describe_display(b);
}

}  // namespace game
