// Seats the boarding passengers of a bus: on the catching volume at the door, beside the
// career's catcher (which hides each boarding walker that arrives), it shows the next hidden
// seated figure of its bus for every walker tagged "character" that arrives. The skips show
// their own ranges of the same figures, so a figure already shown simply stays.
#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace game {

class BoardingSeats : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> seats;

    void trigger_enter(const engine::Contact& contact) override;
};

}  // namespace game
