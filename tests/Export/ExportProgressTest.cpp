#include "Export/ExportProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportProgressTest, TextsOfTheProgressWindow)
{
    EXPECT_EQ(ExportProgress::FrameText(12, 0, 800), "Exporting Frame 12 (from 0 to 800)");
    EXPECT_EQ(ExportProgress::RemainingText(100, 12.34), "1:40 seconds (12.3 frames/sec).");
    EXPECT_EQ(ExportProgress::RemainingText(60, 2.0), "60 seconds (2.0 frames/sec).");
}

TEST(ExportProgressTest, FrameAdvancesByTheRateAndTheEstimateWaitsForARate)
{
    ExportProgress progress(ExportFramePlan(100, 400, 30.0, 4));
    EXPECT_EQ(progress.frameText(), "Exporting Frame 0 (from 100 to 400)");
    EXPECT_TRUE(progress.remainingText().isEmpty());
    // The first frame within the first second: no rate yet.
    progress.frameFinished(0, 0.5);
    EXPECT_EQ(progress.frameText(), "Exporting Frame 100 (from 100 to 400)");
    EXPECT_TRUE(progress.remainingText().isEmpty());
    EXPECT_EQ(progress.progressValue(), 4);
    // Still on the first frame after a second: a rate of 0 gives no estimate rather than a division by 0.
    progress.frameFinished(0, 1.2);
    EXPECT_TRUE(progress.remainingText().isEmpty());
    // 10 output frames (20 animation frames) in 2 s: 10 frames/s, 280 frames left.
    progress.frameFinished(10, 2.0);
    EXPECT_EQ(progress.frameText(), "Exporting Frame 120 (from 100 to 400)");
    EXPECT_EQ(progress.remainingText(), "28 seconds (10.0 frames/sec).");
    EXPECT_EQ(progress.progressMaximum(), 151 * 4);
    // Within the same second the estimate stays.
    progress.frameFinished(11, 2.9);
    EXPECT_EQ(progress.remainingText(), "28 seconds (10.0 frames/sec).");
}

} // namespace
