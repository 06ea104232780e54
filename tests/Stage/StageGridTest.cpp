/*
 * Checks the plain data from which the stage grid is drawn, without opening a view. A dict of grid
 * preferences becomes Settings through fromDict, and build turns those settings and a list kind
 * into grid lines, axis lines and cones. Tests change single keys of a common dict and compare
 * counts, positions and colours. The order of the lines matters throughout: the first family comes
 * whole before the second, so an index into the list identifies a line.
 */
#include "Stage/StageGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Grid = StageGrid;

// Each axis gets 25 steps of 50 on both sides, so its lines run from -1250 to 1250 and number 25 +
// 1 + 25 = 51. Only the X flag is on, which the 3D test turns off to get a grid without planes.
Dict gridTestDict()
{
    Dict grid;
    for (const char* axis : {"X", "Y", "Z"}) {
        const QString prefix = QStringLiteral("grid") + axis;
        grid.set(prefix + "On", Value(QString(axis) == "X"));
        grid.set(prefix + "Steps", Value(25));
        grid.set(prefix + "Size", Value(50));
        grid.set(prefix + "Positive", Value(true));
        grid.set(prefix + "Negative", Value(true));
    }
    return grid;
}

Grid::Settings settingsOf(const Dict& grid)
{
    // The dict must not be null: fromDict would then return an empty optional, which may not be
    // dereferenced.
    return *Grid::Settings::fromDict(&grid);
}

float greyOf(const Grid::Line& line)
{
    // Reads the red channel alone, so it suits lines whose colour is known to be a grey.
    return line.color[0];
}

bool isWhite(const Grid::Line& line)
{
    return line.color == Grid::Color{1, 1, 1, 1};
}

TEST(StageGridTest, NoGridDictGivesNoSettings)
{
    EXPECT_FALSE(Grid::Settings::fromDict(nullptr).has_value());
}

TEST(StageGridTest, DefaultFrontGridHas51LinesPerFamilyWithEveryFifthLighter)
{
    const Grid::Geometry geometry = Grid::build(Grid::kFrontBack, settingsOf(gridTestDict()));
    // Two families of 51 lines each.
    ASSERT_EQ(geometry.lines.size(), 102u);
    for (int k = 0; k < 51; ++k) {
        SCOPED_TRACE(k);
        const Grid::Line& line = geometry.lines[k];
        EXPECT_FLOAT_EQ(line.from[1], -1250.0f + 50.0f * k) << "first family: parallel to x over y";
        EXPECT_FLOAT_EQ(line.from[0], -1250.0f);
        EXPECT_FLOAT_EQ(line.to[0], k == 25 ? 0.0f : 1250.0f)
            << "the positive half of the axis is left to the axis";
        EXPECT_FLOAT_EQ(greyOf(line), k % 5 == 0 ? Grid::kFifthLineGrey : Grid::kLineGrey);
    }
    ASSERT_EQ(geometry.axisLines.size(), 2u);
    // The axis reaches 25 beyond the last grid line, 1250 + 25, and its cone starts where it ends.
    EXPECT_FLOAT_EQ(geometry.axisLines[0].to[0], 1275.0f);
    EXPECT_EQ(geometry.axisLines[0].color, (Grid::Color{1, 0, 0, 1}));
    ASSERT_EQ(geometry.cones.size(), 2u);
    EXPECT_EQ(geometry.cones[0].axis, Grid::kX);
    EXPECT_FLOAT_EQ(geometry.cones[0].base[0], 1275.0f);
    EXPECT_FALSE(geometry.lightingOnAtEnd);
}

TEST(StageGridTest, SidesDecideStartAndLineCount)
{
    Dict grid = gridTestDict();
    grid.set("gridXNegative", Value(false));
    grid.set("gridYPositive", Value(false));
    grid.set("gridYNegative", Value(false));
    const Grid::Settings settings = settingsOf(grid);
    // The positive side alone gives 25 lines and the zero line; with both sides off, as for y, the
    // zero line is all that is left.
    EXPECT_EQ(settings.axes[Grid::kX].lineCount(), 26);
    EXPECT_FLOAT_EQ(settings.axes[Grid::kX].start(), 0.0f);
    EXPECT_EQ(settings.axes[Grid::kY].lineCount(), 1);
    const Grid::Geometry geometry = Grid::build(Grid::kFrontBack, settings);
    // The single line over y comes first, then the 26 lines over x.
    EXPECT_EQ(geometry.lines.size(), 1u + 26u);
    EXPECT_FLOAT_EQ(geometry.axisLines[1].to[1], 25.0f) << "without sides the y axis is 25 long";
}

TEST(StageGridTest, TopGridDrawsTheZeroLineWhiteUntilTheNextFifthLine)
{
    Dict grid = gridTestDict();
    grid.set("gridZSteps", Value(12));
    grid.set("gridZPositive", Value(false));
    const Grid::Geometry geometry = Grid::build(Grid::kTopBottom, settingsOf(grid));
    // The first family runs parallel to x over z: 13 lines from -600 to 0.
    ASSERT_GE(geometry.lines.size(), 13u);
    EXPECT_TRUE(isWhite(geometry.lines[12]));
    ASSERT_EQ(geometry.lines[12].from[2], 0.0f);
    // The second family (parallel to z over x) starts with a fifth line again.
    const Grid::Line& next = geometry.lines[13];
    EXPECT_FLOAT_EQ(greyOf(next), Grid::kFifthLineGrey);

    grid.set("gridZSteps", Value(25));
    grid.set("gridZPositive", Value(true));
    const Grid::Geometry full = Grid::build(Grid::kTopBottom, settingsOf(grid));
    EXPECT_TRUE(isWhite(full.lines[25])) << "the axis line itself is white in the top list";
    EXPECT_FLOAT_EQ(greyOf(full.lines[26]), Grid::kLineGrey) << "a fifth white line goes back to grey";
}

TEST(StageGridTest, ZeroLineNotOnAFifthLineKeepsWhiteUntilTheNextFifth)
{
    Dict grid = gridTestDict();
    // With 12 steps the zero line has index 12, which is no multiple of five, so the white carries
    // over to the lines after it.
    grid.set("gridZSteps", Value(12));
    const Grid::Geometry geometry = Grid::build(Grid::kTopBottom, settingsOf(grid));
    // 25 lines over z from -600; line 12 is z = 0, lines 13 and 14 stay white, 15 is a fifth line.
    EXPECT_TRUE(isWhite(geometry.lines[12]));
    EXPECT_TRUE(isWhite(geometry.lines[13]));
    EXPECT_TRUE(isWhite(geometry.lines[14]));
    EXPECT_FLOAT_EQ(greyOf(geometry.lines[15]), Grid::kFifthLineGrey);
    EXPECT_FLOAT_EQ(greyOf(geometry.lines[16]), Grid::kLineGrey);
}

TEST(StageGridTest, ThreeDGridDrawsOnlyPlanesThatAreOnButAlwaysTheAxes)
{
    Dict grid = gridTestDict();
    grid.set("gridXOn", Value(false));
    const Grid::Geometry none = Grid::build(Grid::k3D, settingsOf(grid));
    // Switching off X leaves no plane at all, yet the three axes and their cones remain.
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.axisLines.size(), 3u);
    ASSERT_EQ(none.cones.size(), 3u);
    EXPECT_EQ(none.cones[0].axis, Grid::kZ);
    EXPECT_EQ(none.cones[1].axis, Grid::kX);
    EXPECT_EQ(none.cones[2].axis, Grid::kY);
    EXPECT_TRUE(none.lightingOnAtEnd);

    grid.set("gridYOn", Value(true));
    const Grid::Geometry floor = Grid::build(Grid::k3D, settingsOf(grid));
    EXPECT_EQ(floor.lines.size(), 102u);
    EXPECT_TRUE(std::all_of(floor.lines.begin(), floor.lines.end(), [](const Grid::Line& l) {
        return l.from[2] == 0;
    })) << "gridYOn draws the x-y plane";
}

TEST(StageGridTest, StepsAndSizesFromPreferencesAreClamped)
{
    Dict grid = gridTestDict();
    // Two sides of two billion steps would not fit a 32-bit line count, and a negative size would
    // turn the grid round.
    grid.set("gridXSteps", Value(2000000000));
    grid.set("gridXSize", Value(-5));
    const Grid::Settings settings = settingsOf(grid);
    EXPECT_EQ(settings.axes[Grid::kX].steps, Grid::kMaxSteps);
    EXPECT_EQ(settings.axes[Grid::kX].size, 0);
}

TEST(StageGridTest, ListIndexesMapToKinds)
{
    // Opposite views share a kind, in pairs up to index 5; the last three indexes all use the 3D
    // grid.
    const Grid::Kind expected[9] = {Grid::kFrontBack, Grid::kFrontBack, Grid::kLeftRight,
                                    Grid::kLeftRight, Grid::kTopBottom, Grid::kTopBottom,
                                    Grid::k3D,        Grid::k3D,        Grid::k3D};
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(Grid::kindOfList(index), expected[index]) << index;
}

} // namespace
