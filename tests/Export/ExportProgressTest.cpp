#include "Export/ExportProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportProgressTest, TextsOfTheProgressWindow)
{
    EXPECT_EQ(ExportProgress::FrameText(12, 0, 800), "Exporting Frame 12 (from 0 to 800)");
    EXPECT_EQ(ExportProgress::RemainingText(100, 12.34), "1:40 seconds (12.3 frames/sec).");
    EXPECT_EQ(ExportProgress::RemainingText(60, 2.0), "60 seconds (2.0 frames/sec).");
}

// From the start the window names the frame the run begins with and says the time left is being estimated;
// the estimate comes with the first frame finished after a second, counting that frame too.
TEST(ExportProgressTest, FrameAdvancesByTheRateAndTheEstimateWaitsForARate)
{
    ExportProgress progress(ExportFramePlan(100, 400, 30.0, 4));
    EXPECT_EQ(progress.frameText(), "Exporting Frame 100 (from 100 to 400)");
    EXPECT_EQ(progress.remainingText(), ExportProgress::EstimatingText());
    EXPECT_EQ(progress.progressValue(), 0);
    // The first frame within the first second: no rate yet.
    progress.frameFinished(0, 0.5);
    EXPECT_EQ(progress.frameText(), "Exporting Frame 100 (from 100 to 400)");
    EXPECT_EQ(progress.remainingText(), ExportProgress::EstimatingText());
    EXPECT_EQ(progress.progressValue(), 4);
    // One frame (2 animation frames) in 2 s: 150 frames left at 2 s each.
    progress.frameFinished(0, 2.0);
    EXPECT_EQ(progress.remainingText(), "5:0 seconds (1.0 frames/sec).");
    // 10 output frames (20 animation frames) in 4 s: 5 frames/s, 141 output frames of 0.4 s left.
    progress.frameFinished(9, 4.0);
    EXPECT_EQ(progress.frameText(), "Exporting Frame 118 (from 100 to 400)");
    EXPECT_EQ(progress.remainingText(), "56 seconds (5.0 frames/sec).");
    EXPECT_EQ(progress.progressMaximum(), 151 * 4);
    // Within the same second the estimate stays.
    progress.frameFinished(10, 4.9);
    EXPECT_EQ(progress.remainingText(), "56 seconds (5.0 frames/sec).");
    // The last frame: nothing left.
    progress.frameFinished(150, 60.0);
    EXPECT_EQ(progress.frameText(), "Exporting Frame 400 (from 100 to 400)");
    EXPECT_EQ(progress.remainingText(), "0 seconds (5.0 frames/sec).");
    EXPECT_EQ(progress.progressValue(), progress.progressMaximum());
}

// A run of one frame says at once which frame it makes, and ends with nothing left.
TEST(ExportProgressTest, AOneFrameRun)
{
    ExportProgress progress(ExportFramePlan(42, 42, 24.0, 8));
    EXPECT_EQ(progress.frameText(), "Exporting Frame 42 (from 42 to 42)");
    EXPECT_EQ(progress.progressMaximum(), 8);
    progress.frameFinished(0, 3.0);
    EXPECT_EQ(progress.frameText(), "Exporting Frame 42 (from 42 to 42)");
    EXPECT_EQ(progress.remainingText(), "0 seconds (0.8 frames/sec).");
    EXPECT_EQ(progress.progressValue(), 8);
}

} // namespace
