#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "HeapAllocationCounter.h"
#include "ManualRenderTicks.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/TransportBar.h"
#include "Stage/ZTGLView.h"
#include "StageViewFixture.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

auto* const gPlaybackAllocationsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Once a frame of the playing animation was drawn, the ticks that follow take nothing from the heap: the
// clock's step, the frame counter's digits, the drawing of every view of the layout, the swap and the note
// of the frames shown, with or without multisampling. Mesa and Xlib allocate for their own ends inside GL
// calls and swaps; those are not the program's.
class PlaybackAllocationsGLTest : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        gEndTime = 100;
        gPlayBackTime = 0;
        gPlayInLoop = true;
        gPlaybackClock = &clock;
        transport = std::make_unique<TransportBar>(clock);
        clock.setDisplays(transport.get());
        transport->show();
        manager->setTickSourceFactory([this] {
            auto made = std::make_unique<ManualRenderTicks>();
            ticks = made.get();
            return made;
        });
        manager->InitRenderTimerWindowedScreen();
    }
    void TearDown() override
    {
        if (gIsPlaying)
            clock.PlayStopMovie();
        manager->Set4Views(false);
        ZTGLView::SetSamplesOfAllViews(0);
        clock.setDisplays(nullptr);
        transport.reset();
        gPlaybackClock = nullptr;
        StageViewFixture::TearDown();
    }

    PlaybackClock clock;
    std::unique_ptr<TransportBar> transport;
    ManualRenderTicks* ticks = nullptr;
};

TEST_F(PlaybackAllocationsGLTest, PlayingTicksAllocateNothingOnceAFrameWasDrawn)
{
    load({folder("group", {rectangle("left", -100, 0, 0, 60), rectangle("right", 100, 0, 0, 60)}),
          rectangle("top", 0, 90, 10, 40)});
    struct Layout
    {
        bool fourViews;
        // Drawn into the views' multisampled framebuffers and resolved into the windows at each tick.
        bool antialiased;
    };
    for (const Layout layout :
         {Layout{false, false}, Layout{true, false}, Layout{false, true}, Layout{true, true}}) {
        const bool fourViews = layout.fourViews;
        SCOPED_TRACE(layout.antialiased ? "antialiased" : "not antialiased");
        gAntialiasOn = layout.antialiased;
        gAntialiasSamples = 4;
        ZTGLView::SetSamplesOfAllViews(ZTGLView::wantedSamples());
        manager->Set4Views(fourViews);
        // Every layout counts the same frames, within one ten: a counter digit that changes for the first
        // time since the window was painted makes Qt's repaint manager take a region from the heap.
        gPlayBackTime = 0;
        ASSERT_TRUE(EventLoopWait::until(
            [] {
                for (ZTGLView* v : gGLViews)
                    if (v && !v->canShowFrame())
                        return false;
                return true;
            },
            5000));
        int shown = 0;
        const QMetaObject::Connection counting =
            QObject::connect(view(), &ZTGLView::frameShown, [&shown] { ++shown; });
        clock.PlayStopMovie();
        ASSERT_TRUE(gIsPlaying);
        ASSERT_NE(ticks, nullptr);
        ticks->fire(3);
        ASSERT_EQ(view()->samples() > 0, layout.antialiased);
        const int frameBefore = gPlayBackTime;
        long allocations = 0;
        long driverAllocations = 0;
        {
            const HeapAllocationCounter counted;
            ticks->fire(5);
            allocations = counted.outsideGraphicsDriver();
            driverAllocations = counted.count() - allocations;
        }
        QObject::disconnect(counting);
        clock.PlayStopMovie();
        EXPECT_EQ(gPlayBackTime, frameBefore + 5) << "four views: " << fourViews;
        EXPECT_EQ(clock.counter().counter_str().toInt(), gPlayBackTime) << "four views: " << fourViews;
        EXPECT_EQ(shown, 8) << "every tick drew the main view; four views: " << fourViews;
        EXPECT_EQ(allocations, 0) << "four views: " << fourViews
                                  << " (the driver's own: " << driverAllocations << ")";
    }
}

} // namespace
