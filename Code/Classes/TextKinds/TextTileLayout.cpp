/*
 * Cuts a text too long for one tile into tiles along one axis and works out which of them show in
 * the frame. forView and forPicture build a layout, originAt turns a time into the text's
 * position, and visibleTiles turns the position along the cut axis into clipped pieces of tiles.
 * The direction passed to originAt should be the one the layout was built with, because the axis
 * of the cut is fixed then. Lengths pass through wholeLength before they become tile counts, so
 * odd input cannot overflow.
 */
#include "TextKinds/TextTileLayout.h"

#include <algorithm>
#include <cmath>

namespace {

struct Split
{
    double whole;
    double fraction;
};

// Both parts carry the sign of the value: -2.5 splits into -2 and -0.5.
Split split(double value)
{
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    return {whole, fraction};
}

// Lengths that outside data (a document, the inspector) may make huge or not numbers at all, bounded before
// they become integers.
constexpr double kLongestLength = 9.0e15;
// Tile counts stay well inside an int.
constexpr long long kLongestCut = static_cast<long long>(TextTileLayout::kTileSide) << 20;

long long wholeLength(double length)
{
    // Drops the fraction towards zero. Infinities and NaN give 0, as casting them to an integer is
    // undefined.
    return std::isfinite(length) ? static_cast<long long>(std::clamp(length, -kLongestLength, kLongestLength))
                                 : 0;
}

// The remainder truncated towards zero, as the scroll has always been computed; a period under one pixel
// leaves the distance as it is rather than dividing by zero. A distance or period that is not a finite
// number stands still at 0.
double scrolled(double distance, double period)
{
    if (!std::isfinite(distance) || !std::isfinite(period) || std::abs(period) > kLongestLength)
        return 0.0;
    const Split d = split(distance);
    const Split p = split(period);
    // The check above has bounded the period, so this cast fits.
    const long long wholePeriod = static_cast<long long>(p.whole);
    const long long wholeDistance = wholeLength(d.whole);
    // Only whole parts enter the remainder, and both fractions are added afterwards. A distance of
    // 250.5 over a period of 100.25 gives 50 + 0.5 + 0.25 = 50.75; a distance of -250.5 gives -50
    // - 0.5 + 0.25 = -50.25.
    const long long remainder = wholePeriod == 0 ? 0 : wholeDistance % wholePeriod;
    return static_cast<double>(remainder) + d.fraction + p.fraction;
}

} // namespace

int TextTileLayout::tilesFor(float length)
{
    // Rounds up to whole tiles: two and a half sides need 3. Negative lengths count as 0 and give
    // no tile.
    const long long whole = std::clamp(wholeLength(length), 0LL, kLongestCut);
    return static_cast<int>(whole / kTileSide + (whole % kTileSide != 0 ? 1 : 0));
}

int TextTileLayout::buffersFor(float frameLength)
{
    // One more than the tiles that would fill the frame, because a scrolled frame can begin inside
    // a tile: a frame of one and a half sides can touch 3 tiles.
    const long long whole = std::clamp(wholeLength(frameLength), 0LL, kLongestCut);
    return static_cast<int>(whole / kTileSide + 1 + (whole % kTileSide != 0 ? 1 : 0));
}

TextTileLayout TextTileLayout::forView(int direction, float viewWidth, float viewHeight, float sizeX,
                                       float sizeY)
{
    // Starts as one tile of the view's own size. Only a view longer than a tile side is cut;
    // otherwise the counts keep their defaults.
    TextTileLayout layout;
    layout.columns = cutsIntoColumns(direction);
    layout.textWidth = layout.tileWidth = viewWidth;
    layout.textHeight = layout.tileHeight = viewHeight;
    const float length = layout.columns ? viewWidth : viewHeight;
    if (length > kTileSide) {
        layout.tileCount = tilesFor(length);
        // The text's length grows to whole tiles here: a view of two and a half sides counts as
        // three, and this longer length then sets the scroll period.
        const float cut = static_cast<float>(layout.tileCount * kTileSide);
        if (layout.columns) {
            const long long remainder = static_cast<long long>(viewWidth) % kTileSide;
            layout.deltaLastX = remainder != 0 ? static_cast<float>(kTileSide - remainder) : 0.0f;
            layout.tileWidth = kTileSide;
            layout.textWidth = cut;
        } else {
            layout.tileHeight = kTileSide;
            layout.textHeight = cut;
        }
        // No more buffers than tiles: a frame of one and a half sides asks for 3, but a text of 2
        // tiles gets 2.
        layout.bufferCount = std::min(buffersFor(layout.columns ? sizeX : sizeY), layout.tileCount);
    }
    return layout;
}

TextTileLayout TextTileLayout::forPicture(int direction, float width, float height, float sizeX, float sizeY)
{
    // Unlike forView, this keeps the text at the picture's true length and notes the unfilled rest
    // of the last tile as a delta on the cut axis.
    TextTileLayout layout;
    layout.columns = cutsIntoColumns(direction);
    layout.textWidth = layout.tileWidth = width;
    layout.textHeight = layout.tileHeight = height;
    const float length = layout.columns ? width : height;
    if (length <= kTileSide)
        return layout;
    layout.tileCount = tilesFor(length);
    const long long remainder = static_cast<long long>(length) % kTileSide;
    // For two and a half sides the rest is half a side; a length that is a whole number of sides
    // leaves none.
    const float empty = remainder != 0 ? static_cast<float>(kTileSide - remainder) : 0.0f;
    if (layout.columns) {
        layout.tileWidth = kTileSide;
        layout.deltaLastX = empty;
    } else {
        layout.tileHeight = kTileSide;
        layout.deltaLastY = empty;
    }
    layout.bufferCount = std::min(buffersFor(layout.columns ? sizeX : sizeY), layout.tileCount);
    return layout;
}

float TextTileLayout::scrollExtent(int direction, float sizeX, float sizeY) const
{
    // The way from fully hidden on one side of the frame to fully hidden on the other: a text 500
    // high in a frame 300 high travels 800.
    return direction == kUpwards || direction == kDownwards ? textHeight + sizeY : textWidth + sizeX;
}

bool TextTileLayout::originAt(int direction, float frame, float speed, float offset, float sizeX, float sizeY,
                              float& x, float& y) const
{
    // In doubles, so that high frame numbers do not lose fractions of a pixel.
    const double travelled = static_cast<double>(frame) * speed + offset;
    const double period = scrollExtent(direction, sizeX, sizeY);
    x = 0;
    y = 0;
    switch (direction) {
    // The padding in the last tile is given back: a picture of two and a half sides in 3 tiles
    // starts two and a half sides below the frame's top, not three.
    case kNoScrolling:
        // The text's top at the frame's top.
        y = deltaLastY - static_cast<float>(tileCount) * tileHeight + sizeY;
        return true;
    // Starts just below the frame and rises. With a text of 500, a frame of 300 and 200 travelled,
    // y is 200 - 500 = -300.
    case kUpwards:
        y = static_cast<float>(scrolled(travelled, period) - textHeight);
        return true;
    // Starts at the frame's top and sinks: the same 200 travelled give -200 + 300 = 100. The
    // negated distance keeps its sign through the remainder.
    case kDownwards:
        y = static_cast<float>(scrolled(-travelled, period) + sizeY);
        return true;
    case kLeftwards:
        x = static_cast<float>(scrolled(-travelled, period) + sizeX);
        return true;
    case kRightwards:
        x = static_cast<float>(scrolled(travelled, period) - textWidth);
        return true;
    // An unknown direction leaves the origin at 0, 0 and answers false.
    default:
        return false;
    }
}

std::vector<TextTileLayout::TileQuad> TextTileLayout::visibleTiles(float origin, float frameLength) const
{
    const float side = columns ? tileWidth : tileHeight;
    std::vector<TileQuad> quads;
    // Written as a negation so that a side that is NaN is refused too; the divisions below need a
    // side above 0.
    if (!(side > 0) || !std::isfinite(side) || tileCount <= 0 || !std::isfinite(origin) ||
        !std::isfinite(frameLength))
        return quads;
    // Counted in doubles and bounded by the tiles there are: the origin may lie very far from the frame.
    const double tiles = static_cast<double>(tileCount);
    // Skips the tiles wholly before the frame: an origin of -250 with a side of 100 starts at tile
    // 2.
    const int first =
        origin < 0 ? static_cast<int>(std::min(std::floor(-static_cast<double>(origin) / side), tiles)) : 0;
    // What sticks out past the frame's end. With 5 such tiles and a frame of 120 it is 500 - 250 -
    // 120 = 130, so one whole tile is dropped and tile 3 is the last.
    const double overflow = tiles * side + origin - frameLength;
    const int last =
        overflow > 0 ? tileCount - 1 - static_cast<int>(std::min(overflow / side, tiles)) : tileCount - 1;
    // If the text lies wholly outside the frame, first exceeds last and no quad is made.
    for (int tile = std::max(first, 0); tile <= std::min(last, tileCount - 1); ++tile) {
        const float start = origin + static_cast<float>(tile) * side;
        TileQuad quad{tile, start, start + side, 0, side};
        if (columns) {
            // s runs from the left edge (0) to the right edge.
            if (quad.from < 0) {
                quad.texFrom = -quad.from;
                quad.from = 0;
            }
            if (quad.to > frameLength) {
                // Measured from `start`, since quad.from may already have been moved to 0. In the
                // example tile 3 starts at 50, so it is shown up to 120 - 50 = 70.
                quad.texTo = frameLength - start;
                quad.to = frameLength;
            }
        } else {
            // t runs from the top row (0) down to the bottom row.
            quad.texFrom = side;
            quad.texTo = 0;
            if (quad.from < 0) {
                // This must read quad.to before the clipping below shortens it. Tile 2, from -50
                // to 50, keeps the rows from 50 up to 0.
                quad.texFrom = quad.to;
                quad.from = 0;
            }
            if (quad.to > frameLength) {
                // The rows above the frame's end are skipped: tile 3 ends at 150 in a frame of
                // 120, so its top 30 rows are left out.
                quad.texTo = quad.to - frameLength;
                quad.to = frameLength;
            }
        }
        quads.push_back(quad);
    }
    return quads;
}
