/*
 * Supplies the end call that TicketSale runs at zero and registers its one target reference beside
 * the shared display fields.
 */
#include "game/rewards/RandomImageActivator.h"

#include "game/frontend/LevelSellection.h"

namespace game {

void RandomImageActivator::end_call() {
    levelselection->Control_Next();
}

REGISTER_CLASS(RandomImageActivator, "RandomImageActivator") {
    b.field("levelselection", &RandomImageActivator::levelselection);
    TicketSale::describe_display(b);
}

}  // namespace game
