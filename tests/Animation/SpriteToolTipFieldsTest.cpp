/*
 * Checks the texts for a sprite bar's start, end and duration, written as whole frames or as
 * seconds with two decimals at 60 frames to the second.
 */
#include "Animation/SpriteToolTipFields.h"

#include <gtest/gtest.h>

namespace {

QString joined(const SpriteToolTipFields::Timing& timing)
{
    return timing.start + " " + timing.end + " " + timing.duration;
}

TEST(SpriteToolTipFieldsTest, ABarReadsInFramesOrSeconds)
{
    EXPECT_EQ(joined(SpriteToolTipFields::timing(60, 90, false)), "60 150 90");
    EXPECT_EQ(joined(SpriteToolTipFields::timing(60, 90, true)), "1.00 2.50 1.50");
    // A dragged bar's unrounded timing reads in whole frames.
    EXPECT_EQ(joined(SpriteToolTipFields::timing(33.4f, 133.0f, false)), "33 166 133");
}

TEST(SpriteToolTipFieldsTest, AnInsertionShowsTheBarBeforeAndAfter)
{
    // 30 frames inserted at frame 100 into a bar 50-200, now 50-230.
    const SpriteToolTipFields::Insertion fields = SpriteToolTipFields::insertion(50, 180, 100, 30, false);
    EXPECT_EQ(joined(fields.after), "50 230 180");
    EXPECT_EQ(joined(fields.before), "50 200 150");
    EXPECT_EQ(fields.insertionPoint, "100");
    EXPECT_EQ(fields.inserted, "30");
    // The bar passed in is the one after the change, so taking the change away gives the earlier
    // bar: 45 frames less -15 is 60, or 1.00 second, and -15 frames read as -0.25.
    const SpriteToolTipFields::Insertion deleted = SpriteToolTipFields::insertion(0, 45, 30, -15, true);
    EXPECT_EQ(joined(deleted.before), "0.00 1.00 1.00");
    EXPECT_EQ(deleted.inserted, "-0.25");
}

} // namespace
