// The fixed sequence label of each LevelNO, L1 to L10: the career's levels are played in LevelNO
// order but carry the labels of the level table. The labels are taken from the table when this
// file compiles, so the city map's reader, which checks them, links nothing else of the career.
#include <array>

#include "game/career/Mode1Gameplay.h"
#include "game/career/career_levels.h"

namespace game {

namespace {

consteval std::array<int, career::kCareerLevels.size()> labels_of_the_levels() {
    std::array<int, career::kCareerLevels.size()> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = career::kCareerLevels[i].label;
    return labels;
}

constexpr std::array<int, career::kCareerLevels.size()> kLabels = labels_of_the_levels();

}  // namespace

int Mode1Gameplay::label(int level_no) {
    return level_no >= 0 && level_no < int(kLabels.size()) ? kLabels[std::size_t(level_no)] : 0;
}

}  // namespace game
