#include "Export/ExportFramePlan.h"
#include "Export/ExportFileNames.h"
#include "Export/ExportRange.h"
#include "Export/ImageSequenceFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ExportFramePlanTest, OutputFramesDependOnRangeAndRateButNotOnBlur)
{
    struct Case
    {
        int first, last;
        double rate;
        int blur;
        int frames;
        float factor;
        int stretchedFirst;
    };
    const Case cases[] = {
        {0, 800, 60.0, 8, 801, 1.0f, 0},    // 60 per second: no stretch, blur ignored
        {0, 799, 30.0, 1, 400, 0.5f, 0},    // every second animation frame
        {0, 799, 30.0, 4, 400, 2.0f, 0},    // the same frames with four sub-frames each
        {0, 800, 30.0, 4, 401, 2.0f, 0},    // the last frame is completed, as without blur
        {100, 200, 30.0, 1, 51, 0.5f, 50},  // counted from the first frame
        {100, 200, 30.0, 8, 51, 4.0f, 400}, // and with blur
        {0, 800, 25.0, 1, 334, 25.0f / 60.0f, 0},
        {0, 800, 29.97, 2, 400, float(29.97 / 60.0) * 2.0f, 0},
        {7, 7, 60.0, 1, 1, 1.0f, 7}, // the current frame alone
    };
    for (const Case& c : cases) {
        const ExportFramePlan plan(c.first, c.last, c.rate, c.blur);
        EXPECT_EQ(plan.outputFrames, c.frames)
            << c.first << "-" << c.last << " at " << c.rate << "/" << c.blur;
        EXPECT_EQ(plan.outputFrames, ExportFramePlan::FilesToExport(c.first, c.last, c.rate));
        EXPECT_FLOAT_EQ(plan.resampleFactor, c.factor);
        EXPECT_EQ(plan.stretchedFirst, c.stretchedFirst);
        EXPECT_EQ(plan.stepCount(), plan.outputFrames * plan.subFrames);
    }
    EXPECT_EQ(ExportFramePlan::FilesToExport(10, 9, 30.0), 0);
    EXPECT_EQ(ExportFramePlan::FilesToExport(0, 10, 0.0), 0);
}

TEST(ExportFramePlanTest, EveryOutputFrameStartsOnASubFrameBoundary)
{
    // The range starts on a stretched frame that is no multiple of the sub-frames.
    const ExportFramePlan plan(3, 30, 30.0, 4);
    ASSERT_EQ(plan.stretchedFirst, 6);
    EXPECT_EQ(plan.subFrameOfStep(0), 0);
    EXPECT_EQ(plan.subFrameOfStep(3), 3);
    EXPECT_EQ(plan.subFrameOfStep(4), 0);
    EXPECT_EQ(plan.stretchedFrameOfStep(4), 10);
    // Output frame k shows animation frame first + k x 2.
    EXPECT_EQ(plan.animationFrameOfOutput(0), 3);
    EXPECT_EQ(plan.animationFrameOfOutput(5), 13);
}

TEST(ExportFramePlanTest, AStretchBeyondReachIsRefused)
{
    EXPECT_TRUE(ExportFramePlan(0, 800, 30.0, 8).fitsTimeline(800));
    EXPECT_FALSE(ExportFramePlan(0, 200000, 120.0, 32).fitsTimeline(216000));
    // A blur count or a rate kept in the preferences can be any number: the stretched first frame lies far
    // beyond any frame there can be, and the plan is refused without being worked out.
    const struct
    {
        int first;
        double rate;
        int blur;
    } beyond[] = {{800, 30.0, 2147483647}, {100000, 120.0, 100000000}, {1, 1.0e30, 8}, {800, 59.0, 65536}};
    for (const auto& b : beyond) {
        const ExportFramePlan plan(b.first, b.first, b.rate, b.blur);
        EXPECT_FALSE(plan.fitsTimeline(b.first)) << b.first << " " << b.rate << " " << b.blur;
        EXPECT_GT(plan.stretchedFirst, 0) << b.first << " " << b.rate << " " << b.blur;
    }
}

TEST(ExportFramePlanTest, FileNamesPadTheCounterWithoutCuttingIt)
{
    using ExportFileNames::ExportPictureComposeFileName;
    EXPECT_EQ(ExportPictureComposeFileName("/home/u/Desktop/Walk", 7, 3, ".png"),
              "/home/u/Desktop/Walk_007.png");
    EXPECT_EQ(ExportPictureComposeFileName("Walk", 1234, 3, ".jpg"), "Walk_1234.jpg");
    EXPECT_EQ(ExportPictureComposeFileName("Walk", 0, 1, ".tif"), "Walk_0.tif");
    EXPECT_EQ(ExportFileNames::DigitsOfCounter(ExportFileNames::kDigitsOfLastFrame, 800), 3);
    EXPECT_EQ(ExportFileNames::DigitsOfCounter(ExportFileNames::kDigitsOfLastFrame, 12000), 5);
    EXPECT_EQ(ExportFileNames::DigitsOfCounter(4, 800), 4);
}

// The panel proposes the folder last chosen while it exists, else the document's own folder; only an untitled
// document is exported to the desktop (the home folder where there is no desktop).
TEST(ExportFramePlanTest, TheSuggestedFolderIsTheLastOneElseTheDocuments)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString last = root.filePath("Exports");
    const QString documentFolder = root.filePath("Walk");
    ASSERT_TRUE(QDir().mkpath(last));
    ASSERT_TRUE(QDir().mkpath(documentFolder));
    const QString document = documentFolder + "/Walk.ovx";
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString untitledFolder = QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
    const struct
    {
        QString lastFolder, document, expected;
    } cases[] = {
        {last, document, last + "/Walk Movie.mov"},
        {QString(), document, documentFolder + "/Walk Movie.mov"},
        {root.filePath("Gone"), document, documentFolder + "/Walk Movie.mov"},
        {QString(), QString(), QDir(untitledFolder).filePath("Untitled Movie.mov")},
        {last, QString(), last + "/Untitled Movie.mov"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ExportFileNames::SuggestedPath(c.lastFolder, c.document, " Movie.mov", "Untitled Movie.mov"),
            c.expected)
            << c.lastFolder.toStdString() << " / " << c.document.toStdString();
}

TEST(ExportFramePlanTest, FormatsByTagAndTitle)
{
    EXPECT_EQ(ImageSequenceFormat::fromTag(0).extension, ".bmp");
    EXPECT_EQ(ImageSequenceFormat::fromTag(1).extension, ".gif");
    EXPECT_EQ(ImageSequenceFormat::fromTag(2).extension, ".jpg");
    EXPECT_EQ(ImageSequenceFormat::fromTag(3).extension, ".png");
    EXPECT_EQ(ImageSequenceFormat::fromTag(4).extension, ".tif");
    EXPECT_EQ(ImageSequenceFormat::fromTag(99).extension, ".tif");
    EXPECT_EQ(ImageSequenceFormat::fromTitle("PNG").tag, ImageSequenceFormat::kPNG);
    EXPECT_EQ(ImageSequenceFormat::fromTitle("nonsense").tag, ImageSequenceFormat::kJPEG);
}

TEST(ExportFramePlanTest, RangesAreMadeValidForTheDocument)
{
    struct Case
    {
        int first, last, end;
        int validFirst, validLast;
    };
    const Case cases[] = {
        {10, 20, 800, 10, 20},  {-5, 20, 800, 0, 20},  {10, 900, 800, 10, 800},
        {10, -1, 800, 10, 800}, {30, 20, 800, 0, 800}, {900, 950, 800, 0, 800},
    };
    for (const Case& c : cases) {
        const ExportRange range = ExportRange::madeValid(c.first, c.last, c.end);
        EXPECT_EQ(range.first, c.validFirst) << c.first << "-" << c.last;
        EXPECT_EQ(range.last, c.validLast) << c.first << "-" << c.last;
    }
}

} // namespace
