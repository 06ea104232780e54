#include "Platform/Media/VideoFrameRing.h"

#include <gtest/gtest.h>

namespace {

// Three consecutive frames of a 1 s period are ready; the playhead moves forward through them. Each row
// is a time asked for, the start of the frame that shows then (-1: none ready for it) and whether a slot is
// free afterwards (a frame passed, so the decoder may fill its slot).
TEST(VideoFrameRingTest, TheFrameShowingAtATimeIsPickedAndTheFramesPassedGoFree)
{
    VideoFrameRing ring;
    ring.allocate(3, 16);
    for (int frame = 0; frame < 3; ++frame) {
        const int slot = ring.claim();
        ASSERT_GE(slot, 0);
        ring.publish(slot, frame, frame + 1.0);
    }
    EXPECT_FALSE(ring.hasFree());
    struct Row
    {
        double seconds;
        double shownStart;
        bool freeAfter;
    };
    const Row rows[] = {{-0.5, -1, false}, {0.0, 0, false}, {0.99, 0, false},
                        {1.0, 1, true},    {2.5, 2, true},  {3.0, -1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "at " << row.seconds);
        const int slot = ring.frameShowingAt(row.seconds);
        EXPECT_EQ(slot < 0 ? -1.0 : ring.startOf(slot), row.shownStart);
        EXPECT_EQ(ring.hasFree(), row.freeAfter);
    }
    int claimed = 0;
    while (ring.claim() >= 0)
        ++claimed;
    EXPECT_EQ(claimed, 3) << "every frame passed went free";
}

// A jump of the clock discards what was decoded ahead, but the slot the decoder is writing stays its own
// until it hands it back: the ring never gives one buffer to two writers.
TEST(VideoFrameRingTest, DiscardingLeavesTheSlotBeingFilledToItsFiller)
{
    VideoFrameRing ring;
    ring.allocate(2, 16);
    const int ready = ring.claim();
    ring.publish(ready, 0.0, 1.0);
    const int filling = ring.claim();
    ASSERT_NE(ready, filling);
    EXPECT_FALSE(ring.hasFree());
    ring.discardReady();
    EXPECT_EQ(ring.claim(), ready) << "the ready frame went free";
    EXPECT_EQ(ring.claim(), -1) << "the slot being filled is not handed out again";
    EXPECT_EQ(ring.frameShowingAt(0.5), -1);
    ring.release(filling);
    EXPECT_TRUE(ring.hasFree());
}

TEST(VideoFrameRingTest, ARingThatCouldNotBeSizedHoldsNothing)
{
    VideoFrameRing ring;
    EXPECT_FALSE(ring.isAllocated());
    ring.allocate(0, 0);
    EXPECT_FALSE(ring.isAllocated());
    EXPECT_FALSE(ring.hasFree());
    EXPECT_EQ(ring.claim(), -1);
    EXPECT_EQ(ring.frameShowingAt(0.0), -1);
}

} // namespace
