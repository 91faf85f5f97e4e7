// The --stats summary: nearest-rank percentiles (the median and the 99th of a run's frames) and
// the one line it prints.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/frame_report.h"

namespace {

TEST(FrameReport, PercentilesByNearestRank) {
    std::vector<double> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1.0);  // 1 .. 100, in order
    std::vector<double> shuffled = {9, 1, 5, 3, 7};
    struct Case {
        std::vector<double> values;
        double fraction, expected;
    };
    // The rank is the fraction times the count, rounded up, and at least 1. For five values 0.5
    // gives 2.5, so the third smallest, 5; for {2, 8} it gives the first, 2, with no averaging. An
    // empty list gives 0.
    const Case cases[] = {
        {{}, 0.5, 0},        {{4}, 0.5, 4},       {{4}, 0.99, 4},     {hundred, 0.5, 50},
        {hundred, 0.99, 99}, {hundred, 1.0, 100}, {shuffled, 0.5, 5}, {shuffled, 0.0, 1},
        {shuffled, 0.99, 9}, {{2, 8}, 0.5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FrameReport::percentile(c.values, c.fraction), c.expected)
            << c.values.size() << " values at " << c.fraction;
}

TEST(FrameReport, TheLineGivesMediansOfTheFrames) {
    engine::FrameReport report;
    // The middle frame is i = 3, which gives 30 ms, 300 draws, 3000 triangles and 1.5 ms; the 99th
    // percentile is the fifth, 50 ms.
    for (int i = 1; i <= 5; ++i) report.add(10.0 * i, {100 * i, 1000 * i, 0.5 * i, 0.1 * i});
    report.set_first_frame_ms(321.4);
    report.set_peak_memory_mb(150.6);
    EXPECT_EQ(report.line(),
              "stats: frames 5, median frame 30.00 ms, p99 frame 50.00 ms, draw calls 300, "
              "triangles 3000, submit 1.500 ms, first frame 321 ms, peak memory 151 MB");
    // Gather time is not in the printed line, so it is read on its own.
    EXPECT_DOUBLE_EQ(report.median_gather_ms(), 0.3);
}

}  // namespace
