/*
 * Checks the weights that blend sub-frames into one motion-blurred frame, and the accumulator that
 * applies them. The weights go into the accumulator's constructor; sub-frames are then added by
 * index from 0, and a finished frame comes back with the last one.
 */
#include "Export/BlurWeights.h"
#include "Export/FrameAccumulator.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(BlurWeightsTest, GaussianWeightsOfTwoFourAndEightSubFrames)
{
    struct Case
    {
        int subFrames;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {2, {0.5, 0.5}},
        {4, {0.0723, 0.4277, 0.4277, 0.0723}},
        {8, {0.0315, 0.0839, 0.1612, 0.2234, 0.2234, 0.1612, 0.0839, 0.0315}},
    };
    for (const Case& c : cases) {
        const std::vector<double> weights = BlurWeights::CreateBlurWeight(c.subFrames);
        ASSERT_EQ(weights.size(), c.expected.size()) << c.subFrames;
        // The expected values have four decimals, so the tolerance is half a unit of the last one.
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 5e-5) << c.subFrames << " sub-frames, weight " << i;
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1.0, 1e-12);
    }
    // One sub-frame or none needs no blending, which an empty list expresses.
    EXPECT_TRUE(BlurWeights::CreateBlurWeight(1).empty());
    EXPECT_TRUE(BlurWeights::CreateBlurWeight(0).empty());
}

TEST(BlurWeightsTest, OneSubFramePassesEveryFrameThroughUntouched)
{
    FrameAccumulator accumulator(BlurWeights::CreateBlurWeight(1), 4);
    const std::vector<std::uint8_t> frame{1, 2, 3, 255};
    // Compares pointers, not bytes: without weights the caller's own buffer comes back, with no
    // copy made.
    EXPECT_EQ(accumulator.add(0, frame.data()), frame.data());
    EXPECT_EQ(frame, (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

TEST(BlurWeightsTest, AFrameIsTheWeightedSumOfItsSubFramesCompletedOnTheLast)
{
    const std::vector<double> weights = BlurWeights::CreateBlurWeight(4);
    FrameAccumulator accumulator(weights, 2);
    const std::uint8_t values[4] = {0, 100, 200, 40};
    double expected = 0.0;
    const std::uint8_t* finished = nullptr;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t frame[2] = {values[i], 255};
        // Adds up to about 0 + 42.77 + 85.54 + 2.89 = 131.2, which the cast below truncates to
        // 131.
        expected += values[i] * weights[size_t(i)];
        finished = accumulator.add(i, frame);
        EXPECT_EQ(finished != nullptr, i == 3) << i;
    }
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished[0], std::uint8_t(expected));
    // A still channel keeps its value up to one unit of truncation.
    EXPECT_GE(finished[1], 254);

    // The sum starts again for the next frame.
    const std::uint8_t still[2] = {10, 10};
    // A sum left over from the first frame would push the result far above 10; truncation alone
    // can lower it to 9.
    for (int i = 0; i < 4; ++i)
        finished = accumulator.add(i, still);
    EXPECT_GE(finished[0], 9);
    EXPECT_LE(finished[0], 10);
}

} // namespace
