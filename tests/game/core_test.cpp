// Event names: the per-level names built by rule must be exactly the names the levels log.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/core/analytics_events.h"
#include "game/core/saved_keys.h"

namespace {

// Every per-level career event name, as the levels log them.
const std::set<std::string> kListed = {
    "New_Event_No_9_SelectLVL_1",
    "New_Event_No_10_SelectLVL_2",
    "New_Event_No_11_SelectLVL_3",
    "New_Event_No_12_SelectLVL_4",
    "New_Event_No_13_SelectLVL_5",
    "New_Event_No_14_SelectLVL_6",
    "New_Event_No_15_SelectLVL_7",
    "New_Event_No_16_SelectLVL_8",
    "New_Event_No_17_SelectLVL_9",
    "New_Event_No_18_SelectLVL_10",
    "New_Event_No_19_UEnterLVL_1",
    "New_Event_No_20_LVL1_Pause",
    "New_Event_N0_21_LVL1Pause_TO_Home",
    "New_Event_N0_22_LVL1_CP1",
    "New_Event_N0_23_LVL1_CP2",
    "New_Event_N0_24_LVL1_CP3",
    "New_Event_N0_25_LVL1_CP4",
    "New_Event_N0_26_LVL1_Complete",
    "New_Event_N0_27_LVL1_Cmp_to_Nxt",
    "New_Event_N0_28_LVL1_Cmp_to_Home",
    "New_Event_No_29_UEnterLVL_2",
    "New_Event_No_30_LVL2_Pause",
    "New_Event_N0_31_LVL2Pause_TO_Home",
    "New_Event_N0_32_LVL2_CP1",
    "New_Event_N0_33_LVL2_CP2",
    "New_Event_N0_34_LVL2_CP3",
    "New_Event_N0_35_LVL2_CP4",
    "New_Event_N0_36_LVL2_Complete",
    "New_Event_N0_37_LVL2_Cmp_to_Nxt",
    "New_Event_N0_38_LVL2_Cmp_to_Home",
    "New_Event_No_39_UEnterLVL_3",
    "New_Event_No_40_LVL3_Pause",
    "New_Event_N0_41_LVL3Pause_TO_Home",
    "New_Event_N0_42_LVL3_CP1",
    "New_Event_N0_43_LVL3_CP2",
    "New_Event_N0_44_LVL3_CP3",
    "New_Event_N0_45_LVL3_CP4",
    "New_Event_N0_46_LVL3_Complete",
    "New_Event_N0_47_LVL3_Cmp_to_Nxt",
    "New_Event_N0_48_LVL3_Cmp_to_Home",
    "New_Event_No_49_UEnterLVL_4",
    "New_Event_No_50_LVL4_Pause",
    "New_Event_N0_51_LVL4Pause_TO_Home",
    "New_Event_N0_52_LVL4_CP1",
    "New_Event_N0_53_LVL4_CP2",
    "New_Event_N0_54_LVL4_CP3",
    "New_Event_N0_55_LVL4_CP4",
    "New_Event_N0_56_LVL4_Complete",
    "New_Event_N0_57_LVL4_Cmp_to_Nxt",
    "New_Event_N0_58_LVL4_Cmp_to_Home",
    "New_Event_No_59_UEnterLVL_5",
    "New_Event_No_60_LVL5_Pause",
    "New_Event_N0_61_LVL5Pause_TO_Home",
    "New_Event_N0_62_LVL5_CP1",
    "New_Event_N0_63_LVL5_CP2",
    "New_Event_N0_64_LVL5_CP3",
    "New_Event_N0_65_LVL5_CP4",
    "New_Event_N0_66_LVL5_Complete",
    "New_Event_N0_67_LVL5_Cmp_to_Nxt",
    "New_Event_N0_68_LVL5_Cmp_to_Home",
    "New_Event_No_69_UEnterLVL_6",
    "New_Event_No_70_LVL6_Pause",
    "New_Event_N0_71_LVL6Pause_TO_Home",
    "New_Event_N0_72_LVL6_CP1",
    "New_Event_N0_73_LVL6_CP2",
    "New_Event_N0_74_LVL6_CP3",
    "New_Event_N0_75_LVL6_CP4",
    "New_Event_N0_76_LVL6_Complete",
    "New_Event_N0_77_LVL6_Cmp_to_Nxt",
    "New_Event_N0_78_LVL6_Cmp_to_Home",
    "New_Event_No_79_UEnterLVL_7",
    "New_Event_No_80_LVL7_Pause",
    "New_Event_N0_81_LVL7Pause_TO_Home",
    "New_Event_N0_82_LVL7_CP1",
    "New_Event_N0_83_LVL7_CP2",
    "New_Event_N0_84_LVL7_CP3",
    "New_Event_N0_85_LVL7_CP4",
    "New_Event_N0_86_LVL7_Complete",
    "New_Event_N0_87_LVL7_Cmp_to_Nxt",
    "New_Event_N0_88_LVL7_Cmp_to_Home",
    "New_Event_No_89_UEnterLVL_8",
    "New_Event_No_90_LVL8_Pause",
    "New_Event_N0_91_LVL8Pause_TO_Home",
    "New_Event_N0_92_LVL8_CP1",
    "New_Event_N0_93_LVL8_CP2",
    "New_Event_N0_94_LVL8_CP3",
    "New_Event_N0_95_LVL8_CP4",
    "New_Event_N0_96_LVL8_Complete",
    "New_Event_N0_97_LVL8_Cmp_to_Nxt",
    "New_Event_N0_98_LVL8_Cmp_to_Home",
    "New_Event_No_99_UEnterLVL_9",
    "New_Event_No_100_LVL9_Pause",
    "New_Event_N0_101_LVL9Pause_TO_Home",
    "New_Event_N0_102_LVL9_CP1",
    "New_Event_N0_103_LVL9_CP2",
    "New_Event_N0_104_LVL9_CP3",
    "New_Event_N0_105_LVL9_CP4",
    "New_Event_N0_106_LVL9_Complete",
    "New_Event_N0_107_LVL9_Cmp_to_Nxt",
    "New_Event_N0_108_LVL9_Cmp_to_Home",
    "New_Event_No_109_UEnterLVL_10",
    "New_Event_No_110_LVL10_Pause",
    "New_Event_N0_111_LVL10Pause_TO_Home",
    "New_Event_N0_112_LVL10_CP1",
    "New_Event_N0_113_LVL10_CP2",
    "New_Event_N0_114_LVL10_CP3",
    "New_Event_N0_115_LVL10_CP4",
    "New_Event_N0_116_LVL10_Complete",
    "New_Event_N0_117_LVL10_Cmp_to_Nxt",
    "New_Event_N0_118_LVL10_Cmp_to_Home",
    "New_Event_No_120_LVL1_skipbtn",
    "New_Event_No_121_LVL1_After_Skip",
    "New_Event_No_122_LVL2_skipbtn",
    "New_Event_No_123_LVL2_After_Skip",
    "New_Event_No_124_LVL3_skipbtn",
    "New_Event_No_125_LVL3_After_Skip",
    "New_Event_No_126_LVL4_skipbtn",
    "New_Event_No_127_LVL4_After_Skip",
    "New_Event_No_128_LVL5_skipbtn",
    "New_Event_No_129_LVL5_After_Skip",
    "New_Event_No_130_LVL6_skipbtn",
    "New_Event_No_131_LVL6_After_Skip",
    "New_Event_No_132_LVL7_skipbtn",
    "New_Event_No_133_LVL7_After_Skip",
    "New_Event_No_134_LVL8_skipbtn",
    "New_Event_No_135_LVL8_After_Skip",
    "New_Event_No_136_LVL9_skipbtn",
    "New_Event_No_137_LVL9_After_Skip",
    "New_Event_No_138_LVL10_skipbtn",
    "New_Event_No_139_LVL10_After_Skip",
    "New_Event_N0_140_LVL1Pause_TO_Resume",
    "New_Event_N0_141_LVL2Pause_TO_Resume",
    "New_Event_N0_142_LVL3Pause_TO_Resume",
    "New_Event_N0_143_LVL4Pause_TO_Resume",
    "New_Event_N0_144_LVL5Pause_TO_Resume",
    "New_Event_N0_145_LVL6Pause_TO_Resume",
    "New_Event_N0_146_LVL7Pause_TO_Resume",
    "New_Event_N0_147_LVL8Pause_TO_Resume",
    "New_Event_N0_148_LVL9Pause_TO_Resume",
    "New_Event_N0_149_LVL10Pause_TO_Resume",
};

// Builds the names for levels 1 to 10 and compares them with the list in both directions,
// character by character. The list mixes the prefixes "No" and "N0" (with a zero): selecting,
// entering, pausing and skipping use the letter, while checkpoints, completion and leaving the
// pause use the digit. A rule that made them uniform would fail here.
TEST(EventNames, RuleBuildsEveryListedPerLevelName) {
    using namespace game::events;
    // A set drops duplicates and keeps its strings sorted in the same order as kListed, which the
    // set_difference calls below depend on.
    std::set<std::string> built;
    // Labels count from 1, as in the names themselves, so the last is LVL_10 and there is no label
    // 0.
    for (int label = 1; label <= 10; ++label) {
        // The event number follows from the label in several separate runs. Selecting is 8 +
        // label, so level 3 gives 11. Entering is 9 + 10 * label, so level 3 gives 39, and its
        // pause, home and completion events follow within the same block of ten. Skipping is 118 +
        // 2 * label, giving 124, with the event after it one higher. Resuming is 139 + label,
        // giving 142.
        for (const std::string& name :
             {SelectLVL(label), UEnterLVL(label), Pause(label), PauseToHome(label), Complete(label),
              CompleteToNext(label), CompleteToHome(label), Skip(label), AfterSkip(label),
              PauseToResume(label)})
            built.insert(name);
        // Each level has four checkpoints, numbered 11 + 10 * label + cp: level 3 with checkpoint
        // 2 gives 43. They fill the gap between the pause-to-home event, 41, and the completion
        // event, 46.
        for (int cp = 1; cp <= 4; ++cp) built.insert(Checkpoint(label, cp));
    }
    std::vector<std::string> missing, extra;
    // Collects the names that are listed but that the rule did not produce. One wrong digit in a
    // built name shows up twice, as the listed name here and as the wrong one in the next call.
    std::set_difference(kListed.begin(), kListed.end(), built.begin(), built.end(),
                        std::back_inserter(missing));
    // The same comparison with the sides swapped finds built names that the list does not hold,
    // which the first call alone would let pass.
    std::set_difference(built.begin(), built.end(), kListed.begin(), kListed.end(),
                        std::back_inserter(extra));
    // The message shows only the first name in string order, not by event number: "N0" sorts
    // before "No", and 102 before 22. Further names may be missing too.
    EXPECT_TRUE(missing.empty()) << "not built: " << (missing.empty() ? "" : missing.front());
    EXPECT_TRUE(extra.empty()) << "never logged: " << (extra.empty() ? "" : extra.front());
    // Ten levels with ten names and four checkpoints each make 140. Once both differences are
    // empty this also fixes the length of the list, so a name removed from the rule and the list
    // together is still noticed.
    EXPECT_EQ(built.size(), 140u);
}

// Pins the exact text of the keys, because a value saved under one spelling is not found under
// another.
TEST(SavedKeys, PerItemKeysAppendPlainDecimal) {
    // A number of two digits is appended whole, with no separator or padding.
    EXPECT_EQ(game::keys::levels(12), "levels12");
    // Zero is written out as a digit like any other number, so the first item's key is not the
    // bare prefix.
    EXPECT_EQ(game::keys::levels(0), "levels0");
    EXPECT_EQ(game::keys::Vehicle(0), "Vehicle0");
    // The vehicle keys follow the same pattern and keep their capital V.
    EXPECT_EQ(game::keys::Vehicle(3), "Vehicle3");
}

}  // namespace
