// A run on a renderer that can be made to fail: a frame that cannot be drawn or read back ends the run with
// every frame before it in its place and none after it, and the user is told which frame, for which file and
// why; a size whose blending needs more memory than the system has is refused before anything is drawn.
#include "ExportMovie/ExportRun.h"

#include "Animation/PlaybackClockGlobals.h"
#include "DocumentTreeFixture.h"
#include "Export/ExportFrameSink.h"
#include "ExportMovie/ExportFrameSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace {

// Draws every frame as bytes of the stretched frame's number; draw 0 is the run's unkept first frame, draw
// k the frame of step k - 1.
class ScriptedSource : public ExportFrameSource
{
public:
    struct Script
    {
        QSize renderSize{2, 1};
        std::optional<int> failDraw;
        std::optional<int> failRead;
    };

    explicit ScriptedSource(Script script) : mScript(script) {}

    bool create(QSize, double, int, QString*) override { return true; }
    QSize renderSize() const override { return mScript.renderSize; }
    bool renderFrame(QString* error) override
    {
        const int draw = mDraws++;
        if (mScript.failDraw == draw) {
            *error = QStringLiteral("the context is gone");
            return false;
        }
        mPending.push_back({draw, std::uint8_t(gPlayBackTime)});
        return true;
    }
    int pendingFrames() const override { return int(mPending.size()); }
    bool takeOldestFrame(const std::function<void(std::span<const std::uint8_t>)>& use,
                         QString* error) override
    {
        if (mPending.empty()) {
            *error = QStringLiteral("no frame was drawn");
            return false;
        }
        const Frame frame = mPending.front();
        mPending.pop_front();
        if (mScript.failRead == frame.draw) {
            *error = QStringLiteral("the read timed out");
            return false;
        }
        const std::vector<std::uint8_t> pixels(size_t(mScript.renderSize.width()) * 4, frame.value);
        use(pixels);
        return true;
    }

private:
    struct Frame
    {
        int draw;
        std::uint8_t value;
    };
    Script mScript;
    int mDraws = 0;
    std::deque<Frame> mPending;
};

struct Written
{
    std::vector<int> indexes;
    std::vector<int> values;
    int framesDone = -1;
    bool abandoned = false;
};

class RecordingSink : public ExportFrameSink
{
public:
    explicit RecordingSink(Written& written) : mWritten(written) {}
    void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize) override
    {
        mWritten.indexes.push_back(index);
        mWritten.values.push_back(pixels[0]);
    }
    QString destination(int index) const override { return QStringLiteral("/out/frame_%1.png").arg(index); }
    QString finish(int framesDone) override
    {
        mWritten.framesDone = framesDone;
        return {};
    }
    void abandon() override { mWritten.abandoned = true; }

private:
    Written& mWritten;
};

class ExportRunTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        load({leaf("A", 0, 100)});
        gEndTime = 100;
    }

    std::unique_ptr<ExportRun> run(const ExportFramePlan& plan, ScriptedSource::Script script)
    {
        return std::make_unique<ExportRun>(plan, *tree, std::make_unique<ScriptedSource>(script),
                                           ExportRun::Rendering{QSize(2, 1), 1.0, 0},
                                           std::make_unique<RecordingSink>(written));
    }

    // Runs to the end as the controller does; what the user is told.
    static QString runToEnd(ExportRun& exportRun)
    {
        QString error;
        EXPECT_TRUE(exportRun.prepare(&error)) << error.toStdString();
        exportRun.start();
        while (exportRun.step()) {
        }
        return exportRun.finish();
    }

    Written written;
};

struct FailureCase
{
    const char* name;
    double framesPerSecond;
    int subFrames;
    ScriptedSource::Script script;
    // The output frame lost, -1 for none; what the user is told of it.
    int lostFrame;
    const char* told;
};

class ExportRunFailureTest : public ExportRunTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ExportRunFailureTest, FramesBeforeAFailedFrameAreWrittenInTheirPlacesAndNoneAfter)
{
    const FailureCase& c = GetParam();
    // Stretched by exactly 1 at 30 frames per second with 2 sub-frames: step k draws frame k.
    const ExportFramePlan plan(0, 19, c.framesPerSecond, c.subFrames);
    ASSERT_EQ(plan.resampleFactor, 1.0f);
    std::unique_ptr<ExportRun> exportRun = run(plan, c.script);
    const QString told = runToEnd(*exportRun);

    const int expectedFrames = c.lostFrame < 0 ? plan.outputFrames : c.lostFrame;
    std::vector<int> indexes;
    std::vector<int> values;
    for (int index = 0; index < expectedFrames; ++index) {
        indexes.push_back(index);
        // A blurred frame of steps 2k and 2k + 1, weighed half and half, is 2k after truncation.
        values.push_back(index * plan.subFrames);
    }
    EXPECT_EQ(written.indexes, indexes);
    EXPECT_EQ(written.values, values);
    EXPECT_EQ(written.framesDone, expectedFrames);
    EXPECT_EQ(exportRun->failed(), c.lostFrame >= 0);
    if (c.lostFrame < 0) {
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        return;
    }
    EXPECT_TRUE(told.contains(QStringLiteral("Frame %1 of %2").arg(c.lostFrame + 1).arg(plan.outputFrames)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("/out/frame_%1.png").arg(c.lostFrame))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRunFailureTest,
    ::testing::Values(
        FailureCase{"AllDrawn", 60.0, 1, {}, -1, ""},
        FailureCase{"DrawFailsMidway", 60.0, 1, {.failDraw = 6}, 5, "drawn: the context is gone"},
        FailureCase{"ReadFailsMidway", 60.0, 1, {.failRead = 6}, 5, "read back: the read timed out"},
        FailureCase{"FirstFrameCannotBeDrawn", 60.0, 1, {.failDraw = 0}, 0, "drawn: the context is gone"},
        FailureCase{"LastFrameCannotBeRead", 60.0, 1, {.failRead = 20}, 19, "read back"},
        FailureCase{"BlurredSubFrameCannotBeDrawn", 30.0, 2, {.failDraw = 8}, 3, "drawn"},
        FailureCase{"BlurredSubFrameCannotBeRead", 30.0, 2, {.failRead = 5}, 2, "read back"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ExportRunTest, ASizeWhoseBlendingNeedsMoreMemoryThanThereIsIsRefusedBeforeAnythingIsDrawn)
{
    // Terabytes to blend: no system has them to give.
    const ExportFramePlan plan(0, 19, 30.0, 2);
    std::unique_ptr<ExportRun> exportRun = run(plan, {.renderSize = QSize(1 << 20, 1 << 20)});
    QString error;
    EXPECT_FALSE(exportRun->prepare(&error));
    EXPECT_TRUE(error.contains(QLatin1String("more than can be had"))) << error.toStdString();
    EXPECT_TRUE(exportRun->finish().isEmpty());
    EXPECT_TRUE(written.abandoned);
    EXPECT_TRUE(written.indexes.empty());
}

} // namespace
