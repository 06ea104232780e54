#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "HeapAllocationCounter.h"
#include "ManualRenderTicks.h"
#include "Stage/TransportBar.h"
#include "StageViewFixture.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

auto* const gPlaybackAllocationsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Once a frame of the playing animation was drawn, the ticks that follow take nothing from the heap: the
// clock's step, the frame counter's digits, the drawing of every view of the layout, the swap and the note
// of the frames shown. Mesa
// and Xlib allocate for their own ends inside GL calls and swaps; those are not the program's.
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
    for (const bool fourViews : {false, true}) {
        manager->Set4Views(fourViews);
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
