// Touch points numbered as fingers: the smallest free number from 1, kept from a touch's start
// to its end, and free again for the next touch once lifted.
#include <gtest/gtest.h>

#include "engine/platform/finger_slots.h"

namespace {

TEST(FingerSlots, NumberTouchesFromOneAndHandALiftedNumberToTheNextTouch) {
    engine::FingerSlots fingers;
    EXPECT_EQ(fingers.touch(9000000000), 1);  // ids are any 64-bit number
    EXPECT_EQ(fingers.touch(-1), 2);
    EXPECT_EQ(fingers.find(9000000000), 1);
    EXPECT_EQ(fingers.touch(-1), 2);  // a held touch keeps its number
    EXPECT_EQ(fingers.lift(9000000000), 1);
    EXPECT_EQ(fingers.find(-1), 2);
    EXPECT_EQ(fingers.touch(5), 1);  // the smallest free number
    EXPECT_EQ(fingers.touch(6), 3);
    EXPECT_EQ(fingers.lift(-1), 2);
    EXPECT_EQ(fingers.lift(7), 2);  // an end never seen starting: a number, then free again
    EXPECT_EQ(fingers.touch(8), 2);
}

}  // namespace
