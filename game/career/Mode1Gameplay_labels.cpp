// The fixed sequence label of each LevelNO, L1 to L10: the career's levels are played in LevelNO
// order but carry these labels. On its own, so the city map's reader needs nothing else of the
// career.
#include <array>

#include "game/career/Mode1Gameplay.h"

namespace game {

namespace {
constexpr std::array<int, 10> kLabel = {1, 3, 4, 5, 6, 7, 8, 9, 10, 2};
}  // namespace

int Mode1Gameplay::label(int level_no) {
    return level_no >= 0 && level_no < int(kLabel.size()) ? kLabel[std::size_t(level_no)] : 0;
}

}  // namespace game
