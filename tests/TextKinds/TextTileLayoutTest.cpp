/*
 * Checks the arithmetic that cuts a rendered text into 128-unit tiles and scrolls them through a
 * frame. forView and forPicture fix the tile count, the number of buffers and the padded text
 * size; originAt turns a frame number, speed and offset into the text's lower left corner;
 * visibleTiles clips the tiles at that origin to the frame. Direction 0 stands still, 1 and 3 move
 * up and down over rows of tiles, 2 and 4 move left and right over columns. The last test repeats
 * these steps with infinite, huge and undefined numbers.
 */
#include "TextKinds/TextTileLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(TextTileLayoutTest, TilesOfARenderedText)
{
    struct Case
    {
        const char* what;
        int direction;
        float viewWidth, viewHeight, sizeX, sizeY;
        int tiles, buffers;
        float textWidth, textHeight, deltaX;
    };
    // Sizes are rounded up to whole tiles: 300 takes 3 tiles and becomes 384, and 1015 takes 8 and
    // becomes 1024, with the 9 extra units in deltaLastX. A single column keeps its own width,
    // here 100. Buffers are limited to what the frame can touch at once: a 300-unit frame may cut
    // a tile at both ends and hold two whole ones, so 4 suffice for 40 tiles.
    const std::vector<Case> cases{
        {"300 px tall in a 200 px frame", 0, 200, 300, 200, 200, 3, 3, 200, 384, 0},
        {"exactly one tile tall", 1, 200, 128, 200, 200, 1, 1, 200, 128, 0},
        {"one pixel more", 1, 200, 129, 200, 200, 2, 2, 200, 256, 0},
        {"long credits keep few textures", 3, 400, 5000, 400, 300, 40, 4, 400, 5120, 0},
        {"1015 px wide scrolling left in 300 px", 2, 1015, 250, 300, 250, 8, 4, 1024, 250, 9},
        {"narrow text scrolling right", 4, 100, 250, 300, 250, 1, 1, 100, 250, 0},
        {"columns of an exact multiple", 4, 256, 50, 128, 50, 2, 2, 256, 50, 0},
    };
    for (const Case& test : cases) {
        const TextTileLayout layout =
            TextTileLayout::forView(test.direction, test.viewWidth, test.viewHeight, test.sizeX, test.sizeY);
        EXPECT_EQ(layout.tileCount, test.tiles) << test.what;
        EXPECT_EQ(layout.bufferCount, test.buffers) << test.what;
        EXPECT_EQ(layout.textWidth, test.textWidth) << test.what;
        EXPECT_EQ(layout.textHeight, test.textHeight) << test.what;
        EXPECT_EQ(layout.deltaLastX, test.deltaX) << test.what;
    }
}

// An older document's picture keeps its size; the top row is partial and the text's top still meets the
// frame's top.
TEST(TextTileLayoutTest, APictureOfAnOlderDocumentKeepsItsSize)
{
    const TextTileLayout layout = TextTileLayout::forPicture(0, 200, 300, 200, 200);
    EXPECT_EQ(layout.tileCount, 3);
    EXPECT_EQ(layout.textHeight, 300);
    // Three tiles make 384 units, of which the picture fills 300; the other 84 are the unused part
    // of the top row.
    EXPECT_EQ(layout.deltaLastY, 84);
    float x = 0, y = 0;
    ASSERT_TRUE(layout.originAt(0, 0, 2, 0, 200, 200, x, y));
    // The unused 84 units are taken off the tiles' top edge: the origin is -100, and -100 + 384 -
    // 84 is 200, the frame's height.
    EXPECT_EQ(y + 3 * 128 - layout.deltaLastY, 200);
}

TEST(TextTileLayoutTest, ScrollingOriginsByFrame)
{
    const TextTileLayout rows = TextTileLayout::forView(1, 200, 300, 200, 200);
    const TextTileLayout columns = TextTileLayout::forView(2, 1015, 200, 300, 200);
    struct Case
    {
        const char* what;
        const TextTileLayout& layout;
        int direction;
        float frame, speed, offset;
        float x, y;
    };
    // The rows are 384 tall in a frame of 200, so the scroll repeats after 584 units, or 292
    // frames at speed 2. Frame 291 gives -384 + 582 = 198 and frame 292 is back at -384. The
    // offset is added in units, not frames: 10 * 1.25 + 3 = 15.5 above -384 is -368.5.
    const std::vector<Case> cases{
        {"still: the top at the frame's top", rows, 0, 50, 2, 0, 0, -184},
        {"up, frame 0: just below the frame", rows, 1, 0, 2, 0, 0, -384},
        {"up, frame 291: the last rows remain", rows, 1, 291, 2, 0, 0, 198},
        {"up, frame 292: starts again", rows, 1, 292, 2, 0, 0, -384},
        {"up with an offset and a fraction", rows, 1, 10, 1.25f, 3, 0, -368.5f},
        {"down, frame 0: just above the frame", rows, 3, 0, 2, 0, 0, 200},
        {"down, frame 10", rows, 3, 10, 2, 0, 0, 180},
        {"left, frame 0: just right of the frame", columns, 2, 0, 2, 0, 300, 0},
        {"left, frame 100", columns, 2, 100, 2, 0, 100, 0},
        {"right, frame 0: just left of the frame", columns, 4, 0, 2, 0, -1024, 0},
    };
    for (const Case& test : cases) {
        // Starting from 1 makes a missing write visible in the cases that expect 0.
        float x = 1, y = 1;
        ASSERT_TRUE(test.layout.originAt(test.direction, test.frame, test.speed, test.offset, 300, 200, x, y))
            << test.what;
        // Just the axis the text scrolls along is compared; for the still text that is y.
        if (test.direction != 0 && test.direction != 1 && test.direction != 3)
            EXPECT_FLOAT_EQ(x, test.x) << test.what;
        else
            EXPECT_FLOAT_EQ(y, test.y) << test.what;
    }
}

// A frame and text with no extent give a period of 0: the scroll stands still instead of dividing by it.
TEST(TextTileLayoutTest, AnEmptyPeriodNeverDividesAndUnknownDirectionsDrawNothing)
{
    TextTileLayout empty = TextTileLayout::forView(1, 0, 0, 0, 0);
    float x = 0, y = 0;
    EXPECT_TRUE(empty.originAt(1, 1000, 2, 0, 0, 0, x, y));
    EXPECT_EQ(y, 0);
    // Directions run from 0 to 4; for others originAt returns false and the caller has no origin
    // to draw at.
    EXPECT_FALSE(empty.originAt(5, 0, 2, 0, 0, 0, x, y));
    EXPECT_FALSE(empty.originAt(-1, 0, 2, 0, 0, 0, x, y));
}

TEST(TextTileLayoutTest, VisibleTilesAreClippedToTheFrame)
{
    const TextTileLayout rows = TextTileLayout::forView(0, 200, 300, 200, 200);
    using Quad = TextTileLayout::TileQuad;
    struct Case
    {
        const char* what;
        float origin;
        std::vector<Quad> quads;
    };
    // Tile 0 is the lowest row, while texture rows count from the top, so texFrom is larger than
    // texTo. At origin -184 tile 1 spans -56 to 72: clipped to 0..72 it shows texture rows 72 down
    // to 0. At origin 0 tile 1 spans 128 to 256 and loses its top 56 rows.
    const std::vector<Case> cases{
        {"still: tiles 1 and 2, tile 0 below", -184, {{1, 0, 72, 72, 0}, {2, 72, 200, 128, 0}}},
        {"only the bottom rows of tile 0", 198, {{0, 198, 200, 128, 126}}},
        {"entirely inside", 0, {{0, 0, 128, 128, 0}, {1, 128, 200, 128, 56}}},
    };
    for (const Case& test : cases) {
        const std::vector<Quad> quads = rows.visibleTiles(test.origin, 200);
        ASSERT_EQ(quads.size(), test.quads.size()) << test.what;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].tile, test.quads[i].tile) << test.what;
            EXPECT_FLOAT_EQ(quads[i].from, test.quads[i].from) << test.what;
            EXPECT_FLOAT_EQ(quads[i].to, test.quads[i].to) << test.what;
            EXPECT_FLOAT_EQ(quads[i].texFrom, test.quads[i].texFrom) << test.what;
            EXPECT_FLOAT_EQ(quads[i].texTo, test.quads[i].texTo) << test.what;
        }
    }
    const TextTileLayout columns = TextTileLayout::forView(2, 1015, 200, 300, 200);
    // Columns count their texture from the left. At -100 tile 0 has lost its first 100 units, and
    // tile 3 starts at 284, so 16 units of it fit before 300.
    const std::vector<Quad> sideways = columns.visibleTiles(-100, 300);
    ASSERT_EQ(sideways.size(), 4u);
    EXPECT_EQ(sideways.front().tile, 0);
    EXPECT_FLOAT_EQ(sideways.front().texFrom, 100);
    EXPECT_EQ(sideways.back().tile, 3);
    EXPECT_FLOAT_EQ(sideways.back().to, 300);
    EXPECT_FLOAT_EQ(sideways.back().texTo, 16);
}

// Speeds, offsets, frames and saved tile sizes come from documents and the inspector: numbers that are huge
// or not numbers at all leave the text standing or undrawn, and never become integers out of range.
TEST(TextTileLayoutTest, NumbersThatAreHugeOrNotNumbersNeverBreakTheScroll)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TextTileLayout rows = TextTileLayout::forView(1, 200, 300, 200, 200);
    struct Case
    {
        const char* what;
        int direction;
        float frame, speed, offset, sizeX, sizeY;
    };
    // In the last two cases "frame" means the frame's size, not the frame number.
    const std::vector<Case> cases{
        {"speed not a number", 1, 10, nan, 0, 200, 200},
        {"infinite speed at frame 0", 3, 0, inf, 0, 200, 200},
        {"infinite offset", 2, 5, 2, -inf, 200, 200},
        {"huge speed", 4, 1000, 3e38f, 0, 200, 200},
        {"infinite frame", 1, 10, 2, 0, 200, inf},
        {"huge frame", 2, 10, 2, 0, 3e38f, 200},
    };
    for (const Case& test : cases) {
        float x = 0, y = 0;
        // Even with such input a known direction must return true and a finite origin, which then
        // goes through the clipping below.
        ASSERT_TRUE(
            rows.originAt(test.direction, test.frame, test.speed, test.offset, test.sizeX, test.sizeY, x, y))
            << test.what;
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << test.what;
        for (const TextTileLayout::TileQuad& quad : rows.visibleTiles(y, 200)) {
            EXPECT_TRUE(quad.tile >= 0 && quad.tile < rows.tileCount) << test.what;
            EXPECT_TRUE(quad.from >= 0 && quad.to <= 200) << test.what;
        }
    }
    // An origin that is not finite, or is far outside the frame, may yield one tile at most, never
    // a run over the whole text.
    for (const float origin : {nan, inf, -inf, -3e38f, 3e38f})
        EXPECT_LE(rows.visibleTiles(origin, 200).size(), 1u);
    EXPECT_TRUE(rows.visibleTiles(0, nan).empty());

    TextTileLayout saved = rows;
    // Tile sizes can be read from a document, so clipping has to keep its tile index in range for
    // a height it did not compute. At 1e-30 a plain division by the height would give an index far
    // beyond an integer.
    for (const float side : {nan, inf, 3e38f, 1e-30f}) {
        saved.tileHeight = side;
        for (const TextTileLayout::TileQuad& quad : saved.visibleTiles(-100, 200))
            EXPECT_TRUE(quad.tile >= 0 && quad.tile < saved.tileCount);
    }
    for (const float size : {nan, inf, -inf, 3e38f}) {
        const TextTileLayout huge = TextTileLayout::forView(1, 200, 300, size, size);
        // The buffer count stays between one and the tile count even when the frame's size gives
        // no usable number.
        EXPECT_TRUE(huge.bufferCount >= 1 && huge.bufferCount <= huge.tileCount);
        const TextTileLayout picture = TextTileLayout::forPicture(2, 1000, 50, size, size);
        EXPECT_TRUE(picture.bufferCount >= 1 && picture.bufferCount <= picture.tileCount);
    }
}
