// Frame statistics: percentiles within the histogram's 2 % steps, the worst frame exact.

#include "app/FrameStats.hpp"
#include "app/Options.hpp"

#include <gtest/gtest.h>

using namespace candy;

TEST(FrameStats, PercentilesAndTheWorstFrame) {
    FrameStats stats;
    for (int i = 1; i <= 1000; ++i)
        stats.add(i == 700 ? 0.050 : 0.001 * (1 + i % 10)); // 1..10 ms, one 1 ms frame 50 ms instead
    EXPECT_EQ(stats.frames(), 1000u);
    // 99 frames of 1 ms and 100 each of 2 to 10 ms: the 500th is 6 ms, the 900th 10 ms.
    EXPECT_NEAR(stats.percentileMs(0.5), 6.0, 6.0 * 0.021);
    EXPECT_NEAR(stats.percentileMs(0.9), 10.0, 10.0 * 0.021);
    EXPECT_NEAR(stats.percentileMs(0.999), 10.0, 10.0 * 0.021);
    EXPECT_NEAR(stats.percentileMs(1.0), 50.0, 1e-6);
    const std::string line = stats.summary();
    EXPECT_NE(line.find("1000 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("worst 50.000 ms (frame 700)"), std::string::npos) << line;
}

TEST(FrameStats, TheStatsFlagTurnsTheSettingOn) {
    char prog[] = "candyshop", flag[] = "--stats";
    char* argv[] = {prog, flag};
    Options o;
    std::string error;
    ASSERT_TRUE(Options::parse(2, argv, o, error)) << error;
    ASSERT_EQ(o.overrides.size(), 1u);
    EXPECT_EQ(o.overrides[0], "app.stats=true");
}
