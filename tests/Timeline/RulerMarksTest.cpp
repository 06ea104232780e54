#include "Timeline/RulerMarks.h"
#include "Timeline/RulerUnit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SpacingCase
{
    const char* unit;
    double pointsPerFrame;
    std::vector<double> steps;
};

class RulerMarksSpacingTest : public testing::TestWithParam<SpacingCase>
{
};

TEST_P(RulerMarksSpacingTest, LabelsAndFinerMarksFollowTheUnitsCycles)
{
    const SpacingCase& c = GetParam();
    const RulerMarks marks(RulerUnit::named(c.unit), c.pointsPerFrame, 0.0);
    ASSERT_EQ(marks.steps().size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i)
        EXPECT_NEAR(marks.steps()[i], c.steps[i], 1e-9) << "level " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Units, RulerMarksSpacingTest,
    testing::Values(
        // One frame a point: a label every 100 frames, marks at 50, 10 and 5.
        SpacingCase{"Ticks", 1.0, {100.0, 50.0, 10.0, 5.0}},
        // Zoomed out to 6 frames a point: labels every 1000 frames.
        SpacingCase{"Ticks", 1.0 / 6.0, {1000.0, 500.0, 100.0, 50.0}},
        // Zoomed in to 4 points a frame: labels every 10 frames, marks down to single frames.
        SpacingCase{"Ticks", 4.0, {10.0, 5.0, 1.0}},
        // One second is 60 points at 1:1, enough room for a label each second.
        SpacingCase{"Seconds", 1.0, {1.0, 0.5, 0.1}},
        // 4 points a frame: 240 points a second leave room for half seconds.
        SpacingCase{"Seconds", 4.0, {0.5, 0.1, 0.05}},
        SpacingCase{"Seconds", 1.0 / 6.0, {10.0, 5.0, 1.0, 0.5}}));

TEST(RulerMarksTest, MarksOfAStretchCarryTheirLevelAndLabel)
{
    const RulerMarks marks(RulerUnit::Ticks(), 1.0, 0.0);
    const std::vector<RulerMarks::Mark> stretch = marks.marksBetween(95.0, 150.0);
    std::vector<double> locations;
    for (const RulerMarks::Mark& mark : stretch)
        locations.push_back(mark.location);
    EXPECT_EQ(locations, (std::vector<double>{95, 100, 105, 110, 115, 120, 125, 130, 135, 140, 145, 150}));
    EXPECT_EQ(stretch[1].level, 0);
    EXPECT_EQ(stretch[1].label, "100");
    EXPECT_EQ(stretch[0].level, 3);
    EXPECT_EQ(stretch[3].level, 2);
    EXPECT_EQ(stretch.back().level, 1);
    EXPECT_TRUE(stretch.back().label.isEmpty());
}

TEST(RulerMarksTest, SecondsLabelWholeSecondsOfSixtyFrames)
{
    const RulerMarks marks(RulerUnit::Seconds(), 1.0, 0.0);
    std::vector<QString> labels;
    for (const RulerMarks::Mark& mark : marks.marksBetween(0.0, 180.0)) {
        if (mark.level == 0)
            labels.push_back(QString("%1@%2").arg(mark.label).arg(mark.location));
    }
    EXPECT_EQ(labels, (std::vector<QString>{"0@0", "1@60", "2@120", "3@180"}));
}

// The curve window labels absolute frames while its canvas counts from the sprite's start.
TEST(RulerMarksTest, TheOriginOffsetShiftsWhatReadsZero)
{
    const RulerMarks marks(RulerUnit::Ticks(), 1.0, -100.0);
    const std::vector<RulerMarks::Mark> stretch = marks.marksBetween(0.0, 0.0);
    ASSERT_EQ(stretch.size(), 1u);
    EXPECT_EQ(stretch[0].label, "100");
    EXPECT_EQ(marks.marksBetween(-100.0, -100.0).at(0).label, "0");
}

TEST(RulerMarksTest, DegenerateScalesAndStretchesGiveNoMarks)
{
    EXPECT_TRUE(RulerMarks(RulerUnit::Ticks(), 0.0, 0.0).marksBetween(0.0, 100.0).empty());
    EXPECT_TRUE(RulerMarks(RulerUnit::Ticks(), 1.0, 0.0).marksBetween(100.0, 0.0).empty());
    EXPECT_TRUE(RulerMarks(RulerUnit::Ticks(), 1e-12, 0.0).marksBetween(0.0, 1e300).empty());
    EXPECT_EQ(RulerMarks::labelOf(-0.0), "0");
    EXPECT_EQ(RulerMarks::labelOf(0.1 * 3), "0.3");
}

TEST(RulerUnitTest, TheTimelineUnitsAreRegisteredForEveryRuler)
{
    EXPECT_EQ(RulerUnit::Ticks().abbreviation, "ticks");
    EXPECT_DOUBLE_EQ(RulerUnit::Ticks().pointsPerUnit, 1.0);
    EXPECT_DOUBLE_EQ(RulerUnit::Seconds().pointsPerUnit, 60.0);
    EXPECT_EQ(RulerUnit::Seconds().stepUpCycle, std::vector<double>{10.0});
    EXPECT_EQ(RulerUnit::Seconds().stepDownCycle, (std::vector<double>{0.5, 0.2}));
    EXPECT_EQ(RulerUnit::named("Furlongs").name, "Points");
}

} // namespace
