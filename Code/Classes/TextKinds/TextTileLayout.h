#pragma once

#include <vector>

// The arithmetic of a 2D text cut into tiles of 128 pixels: how many tiles a laid-out text gives, where the
// text picture stands in its frame at a frame of the scroll, and which tiles show there with which part of
// their pixels. Frame coordinates: x from 0 (left edge) to the frame width, y from 0 (bottom edge) to the
// frame height. Tile 0 is the bottom row, or the leftmost column when the text scrolls sideways.
class TextTileLayout
{
public:
    static constexpr int kTileSide = 128;

    enum Direction
    {
        kNoScrolling = 0,
        kUpwards = 1,
        kLeftwards = 2,
        kDownwards = 3,
        kRightwards = 4
    };

    struct TileQuad
    {
        int tile = 0;
        // Along the cut axis, in frame coordinates: bottom and top of a row, left and right of a column.
        float from = 0;
        float to = 0;
        // The tile's texture coordinate (pixels) at `from` and at `to`.
        float texFrom = 0;
        float texTo = 0;
    };

    // Columns for the sideways directions, rows for the others.
    static bool cutsIntoColumns(int direction) { return direction == kLeftwards || direction == kRightwards; }

    // The tiles of a rendered text `viewWidth` x `viewHeight` pixels in a frame of `sizeX` x `sizeY`.
    static TextTileLayout forView(int direction, float viewWidth, float viewHeight, float sizeX, float sizeY);
    // The tiles of a picture saved by an older document, which keeps its exact size.
    static TextTileLayout forPicture(int direction, float width, float height, float sizeX, float sizeY);

    // The bottom-left corner of tile 0 at local frame `frame`; false for a direction that draws nothing.
    bool originAt(int direction, float frame, float speed, float offset, float sizeX, float sizeY, float& x,
                  float& y) const;
    // The distance after which the scroll starts again (frame size plus text size along the scroll).
    float scrollExtent(int direction, float sizeX, float sizeY) const;
    // The tiles that show in the frame when tile 0 starts at `origin` along the cut axis, clipped to the
    // frame `frameLength` long.
    std::vector<TileQuad> visibleTiles(float origin, float frameLength) const;

    bool columns = false;
    int tileCount = 1;
    // GL textures kept for the tiles: those that fit in the frame plus one, at most the tile count.
    int bufferCount = 1;
    float textWidth = 0;
    float textHeight = 0;
    float tileWidth = 0;
    float tileHeight = 0;
    // Empty part of the rightmost column, and of the top row of a cut picture.
    float deltaLastX = 0;
    float deltaLastY = 0;

private:
    static int tilesFor(float length);
    static int buffersFor(float frameLength);
};
