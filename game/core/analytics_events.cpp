/*
 * Builds the per-level event names by setting a running number, computed from the level label,
 * between a fixed prefix and a suffix. The offsets are chosen so that numbers do not collide for
 * labels 1 to 10.
 */
#include "game/core/analytics_events.h"

namespace game::events {

namespace {

// "New_Event_No_" (letter o) for entering, pausing and skipping; "New_Event_N0_" (digit zero)
// for checkpoints, completion and the exits from the pause and completion panels.
std::string letter_o(int number) {
    return "New_Event_No_" + std::to_string(number) + "_";
}
std::string digit_zero(int number) {
    return "New_Event_N0_" + std::to_string(number) + "_";
}
std::string lvl(int label) {
    return "LVL" + std::to_string(label);
}
// Each label owns ten numbers, its base plus 0 to 9: label 1 has 19 to 28, label 2 has 29 to 38.
int base(int label) {
    return 10 * label + 9;
}

}  // namespace

std::string SelectLVL(int label) {
    return letter_o(8 + label) + "SelectLVL_" + std::to_string(label);
}
std::string UEnterLVL(int label) {
    return letter_o(base(label)) + "UEnterLVL_" + std::to_string(label);
}
std::string Pause(int label) {
    return letter_o(base(label) + 1) + lvl(label) + "_Pause";
}
std::string PauseToHome(int label) {
    return digit_zero(base(label) + 2) + lvl(label) + "Pause_TO_Home";
}
// Checkpoints 1 to 4 fill the gap between PauseToHome and Complete; a fifth would take the number
// of Complete.
std::string Checkpoint(int label, int checkpoint) {
    return digit_zero(base(label) + 2 + checkpoint) + lvl(label) + "_CP" +
           std::to_string(checkpoint);
}
std::string Complete(int label) {
    return digit_zero(base(label) + 7) + lvl(label) + "_Complete";
}
std::string CompleteToNext(int label) {
    return digit_zero(base(label) + 8) + lvl(label) + "_Cmp_to_Nxt";
}
std::string CompleteToHome(int label) {
    return digit_zero(base(label) + 9) + lvl(label) + "_Cmp_to_Home";
}
// Skip and AfterSkip alternate, 120 and 121 for label 1, up to 138 and 139 for label 10, just
// below PauseToResume at 140.
std::string Skip(int label) {
    return letter_o(118 + 2 * label) + lvl(label) + "_skipbtn";
}
std::string AfterSkip(int label) {
    return letter_o(119 + 2 * label) + lvl(label) + "_After_Skip";
}
std::string PauseToResume(int label) {
    return digit_zero(139 + label) + lvl(label) + "Pause_TO_Resume";
}

}  // namespace game::events
