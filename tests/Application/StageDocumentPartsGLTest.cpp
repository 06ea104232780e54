#include "Application/StageDocumentParts.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/TransportBar.h"
#include "Animation/ZTTreeNode.h"
#include "Application/StageWindow.h"
#include "Application/ZTMain.h"
#include "DocumentTestDoubles.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/RenderTickSource.h"
#include "Stage/StageFrameDrawing.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

auto* const gWidgetEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The render loop's ticks, given by the test.
class ManualTicks : public RenderTickSource
{
public:
    void start(Tick tick) override { mTick = std::move(tick); }
    void stop() override { mTick = nullptr; }
    bool isRunning() const override { return bool(mTick); }
    void fire(int count)
    {
        for (int i = 0; i < count && mTick; ++i)
            mTick(1);
    }

private:
    Tick mTick;
};

bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The controller started as the program starts it, with the live stage parts in place of held data.
class StageDocumentPartsTest : public ::testing::Test
{
protected:
    StageDocumentPartsTest() : stage(window)
    {
        gIsPlaying = false;
        gPlayInLoop = false;
        world.parts.stage = &window;
        stage.installInto(world.parts);
        main = std::make_unique<ZTMain>(world.preferences, world.parts, world.temporaryFolders);
        window.setController(main.get());
        stage.registerHooks(*main);
        main->addHook(ZTMain::LaunchPoint::Layout, [this](Dict&) {
            stage.manager()->setTickSourceFactory([this] {
                auto source = std::make_unique<ManualTicks>();
                ticks = source.get();
                return source;
            });
        });
    }

    ~StageDocumentPartsTest() override
    {
        main->applicationWillTerminate();
        gIsPlaying = false;
    }

    DocumentWorld world;
    StageWindow window;
    StageDocumentParts stage;
    std::unique_ptr<ZTMain> main;
    ManualTicks* ticks = nullptr;
};

TEST_F(StageDocumentPartsTest, NewDocumentShowsTheStageAndPlaysOnTicks)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    window.resize(800, 600);
    window.show();

    ASSERT_TRUE(main->documents().isDocumentOpen());
    ASSERT_NE(stage.manager(), nullptr);
    ZTGLView* view = stage.manager()->mainView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window.centralWidget()->isAncestorOf(stage.manager()->stageArea()));
    EXPECT_TRUE(window.centralWidget()->isAncestorOf(stage.transport()));
    EXPECT_NE(dynamic_cast<SpriteFrameDrawing*>(&StageFrameDrawing::current()), nullptr)
        << "the stage draws the document's sprites";
    ASSERT_TRUE(waitFor([this] { return stage.manager()->rendererReady(); }))
        << "the stage view got no context";

    EXPECT_EQ(gEndTime, world.held.defaultSpriteDuration()) << "a new document lasts the default duration";
    EXPECT_EQ(gPlaybackClock, &stage.clock());
    ASSERT_TRUE(stage.manager()->windowedTimerRuns()) << "the new document starts the render loop";
    ASSERT_NE(ticks, nullptr);

    ticks->fire(5);
    EXPECT_EQ(gPlayBackTime, 0) << "a stopped clock stays on its frame";
    stage.clock().PlayStopMovie();
    ticks->fire(12);
    EXPECT_EQ(gPlayBackTime, 12);
    stage.StopPlaying();
    EXPECT_FALSE(gIsPlaying);
    ticks->fire(3);
    EXPECT_EQ(gPlayBackTime, 12);
    EXPECT_FALSE(view->grabFramebuffer().isNull());
}

TEST_F(StageDocumentPartsTest, ReadingADocumentSetsTheEndFrameWithoutAnUndoRecord)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    ASSERT_NE(gUndoManager, nullptr);
    gUndoManager->removeAllActions();
    stage.SetEndTime(240);
    EXPECT_EQ(gEndTime, 240);
    EXPECT_EQ(stage.endTime(), 240);
    EXPECT_FALSE(gUndoManager->canUndo());
    stage.SetPlayInLoop(true);
    EXPECT_TRUE(gPlayInLoop);
}

TEST_F(StageDocumentPartsTest, TheNewDocumentsSpriteTreeIsWrittenBack)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    const Dict written = stage.GetSpritesDict();
    EXPECT_FALSE(written.empty());
    ASSERT_TRUE(stage.LoadSpritesDict(written));
    EXPECT_EQ(stage.GetSpritesDict(), written);
    EXPECT_NE(gRootNode, nullptr);
}

} // namespace
