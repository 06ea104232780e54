/*
 * Checks the small helpers one by one: colours from text and rectangles, four-character codec
 * names, and double clicks timed by a clock the test supplies.
 */
#include "SmallServices.h"

#include <gtest/gtest.h>

namespace {

TEST(SmallServices, ColorFromString)
{
    EXPECT_EQ(SmallServices::GetColorFromString("{{1, 0.5}, {0, 1}}"), (RGBAColor{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(SmallServices::GetColorFromRect(QRectF(0.25, 0.5, 0.75, 0.1)), (RGBAColor{0.25f, 0.5f, 0.75f, 0.1f}));
    EXPECT_EQ(SmallServices::GetColorFromString("damaged"), (RGBAColor{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(SmallServices, CodecTypeToString)
{
    EXPECT_EQ(SmallServices::CodecTypeToString(0x53565133), "SVQ3");
    EXPECT_EQ(SmallServices::CodecTypeToString(0x706E6720), "png ");
    EXPECT_EQ(SmallServices::CodecTypeToString(0x61766331), "avc1");
}

TEST(SmallServices, DoubleClickIsMeasuredFromTheFirstClick)
{
    struct Case {
        int64_t at;
        bool doubleClick;
    };
    // The limit is 300: 400 is too late for the click at 0 and becomes the new first click, so 699
    // (299 later) still counts and 700 does not.
    const std::vector<Case> clicks = {{0, false}, {200, true}, {400, false}, {650, true}, {699, true}, {700, false}};
    int64_t now = 0;
    SmallServices services([&now] { return now; });
    for (const Case& click : clicks) {
        now = click.at;
        EXPECT_EQ(services.isDoubleClick(), click.doubleClick) << click.at;
    }
}

TEST(SmallServices, FirstClickIsNeverADoubleClick)
{
    // The clock stands at 5, so a first click compared with time 0 would wrongly count as double.
    SmallServices services([] { return int64_t(5); });
    EXPECT_FALSE(services.isDoubleClick());
    EXPECT_TRUE(services.isDoubleClick());
}

} // namespace
