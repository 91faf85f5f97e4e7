// The play selection: which level and which bus the next level scene starts with. Process-wide,
// 0 when the game starts, kept across scene loads, never stored. The level-selection screen
// (LevelSellection::LevelNO) and the garage (VehicleSelection::_index) own these two values.
#pragma once

#include "engine/core/statics.h"

namespace game {

struct PlaySelection {
    // 0-based index of the level to play (both level sets share it).
    static inline engine::Static<int> LevelNO{0};
    // 0-based index of the bus shown in the garage, 0 to 3.
    static inline engine::Static<int> _index{0};
};

}  // namespace game
