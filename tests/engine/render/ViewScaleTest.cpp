// The 3D view's share of the picture: the target's size and rects worked out from it, and how a
// window moves it with the frame times it is told of.

#include "engine/render/ViewScale.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace candy {

namespace {

// Tells `n` frames of `seconds` each; how often the scale changed.
int frames(ViewScale& v, int n, double seconds) {
    int changes = 0;
    for (int i = 0; i < n; ++i)
        changes += v.noteFrame(seconds) ? 1 : 0;
    return changes;
}

constexpr double kSlow = 0.025, kCalm = 1.0 / 60;

} // namespace

TEST(ViewScale, SidesAndRectsScaleWithEdgesThatStillMeet) {
    struct Side {
        int side;
        float scale;
        int expected;
    } sides[] = {{1280, 0.75f, 960}, {720, 0.75f, 540}, {101, 0.5f, 51},
                 {1, 0.25f, 1},      {0, 0.5f, 0},      {77, 1, 77}};
    for (const Side& s : sides)
        EXPECT_EQ(ViewScale::scaledSide(s.side, s.scale), s.expected) << s.side << " at " << s.scale;

    // The whole picture becomes the whole target.
    EXPECT_EQ(ViewScale::scaledRect({0, 0, 1280, 720}, 0.75f), (PixelRect{0, 0, 960, 540}));
    EXPECT_EQ(ViewScale::scaledRect({0, 0, 1281, 721}, 0.5f),
              (PixelRect{0, 0, ViewScale::scaledSide(1281, 0.5f), ViewScale::scaledSide(721, 0.5f)}));
    // Two views side by side stay side by side, without a gap or an overlap.
    const PixelRect left = ViewScale::scaledRect({0, 0, 641, 720}, 0.5f);
    const PixelRect right = ViewScale::scaledRect({641, 0, 639, 720}, 0.5f);
    EXPECT_EQ(left.x + left.width, right.x);
    EXPECT_EQ(right.x + right.width, 640);
    // A rect of a pixel keeps one.
    EXPECT_EQ(ViewScale::scaledRect({10, 10, 1, 1}, 0.25f).width, 1);
    EXPECT_EQ(ViewScale::scaledRect({10, 10, 1, 1}, 0.25f).height, 1);
}

TEST(ViewScale, TheSettingIsKeptWithinItsRangeAndTheFloorUnderIt) {
    EXPECT_EQ(ViewScale(2, false).scale(), 1);
    EXPECT_EQ(ViewScale(0.1f, false).scale(), ViewScale::kLowest);
    EXPECT_EQ(ViewScale(std::numeric_limits<float>::quiet_NaN(), false).scale(), 1);
    EXPECT_EQ(ViewScale(0.5f, true, 0.8f).floor(), 0.5f);
    EXPECT_EQ(ViewScale(0.8f, true, 0.6f).floor(), 0.6f);
    // Without adapting, slow frames change nothing.
    ViewScale fixed(0.75f, false);
    EXPECT_EQ(frames(fixed, 2000, kSlow), 0);
    EXPECT_EQ(fixed.scale(), 0.75f);
}

TEST(ViewScale, SlowStretchesLowerItToTheFloorAndStallsAreNotCounted) {
    ViewScale v(0.75f, true, 0.6f);
    // A stalled frame (a scene being built) says nothing about the pixels.
    EXPECT_EQ(frames(v, 1000, 0.5), 0);
    // Fewer missed frames than a stretch allows: no change.
    EXPECT_EQ(frames(v, ViewScale::kStretch - ViewScale::kMissedToDrop + 1, kCalm) +
                  frames(v, ViewScale::kMissedToDrop - 1, kSlow),
              0);
    EXPECT_EQ(v.scale(), 0.75f);
    // One slow stretch, one step down, told at its last frame.
    EXPECT_EQ(frames(v, ViewScale::kStretch - 1, kSlow), 0);
    EXPECT_TRUE(v.noteFrame(kSlow));
    EXPECT_NEAR(v.scale(), 0.70f, 1e-5);
    // Slow for ever: down to the floor and no further.
    frames(v, ViewScale::kStretch * 20, kSlow);
    EXPECT_EQ(v.scale(), 0.6f);
}

TEST(ViewScale, CalmStretchesRaiseItBackToTheSettingAndARaiseTakenBackWaitsLonger) {
    ViewScale v(0.75f, true, 0.6f);
    frames(v, ViewScale::kStretch * 2, kSlow);
    EXPECT_NEAR(v.scale(), 0.65f, 1e-5);
    // A missed frame in a stretch starts the calm count again.
    frames(v, ViewScale::kStretch * (ViewScale::kCalmToRaise - 1), kCalm);
    frames(v, ViewScale::kStretch - 1, kCalm);
    v.noteFrame(kSlow);
    EXPECT_NEAR(v.scale(), 0.65f, 1e-5);
    EXPECT_EQ(frames(v, ViewScale::kStretch * ViewScale::kCalmToRaise, kCalm), 1);
    EXPECT_NEAR(v.scale(), 0.70f, 1e-5);
    // The raise could not be kept: down again, and the next raise waits twice as long.
    EXPECT_EQ(frames(v, ViewScale::kStretch, kSlow), 1);
    EXPECT_NEAR(v.scale(), 0.65f, 1e-5);
    EXPECT_EQ(frames(v, ViewScale::kStretch * (2 * ViewScale::kCalmToRaise - 1), kCalm), 0);
    EXPECT_EQ(frames(v, ViewScale::kStretch, kCalm), 1);
    // Calm for ever: back up to the setting and no higher.
    frames(v, ViewScale::kStretch * 200, kCalm);
    EXPECT_EQ(v.scale(), 0.75f);
}

} // namespace candy
