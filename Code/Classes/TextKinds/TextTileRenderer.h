#pragma once

#include "TextKinds/TextTileLayout.h"

#include <QImage>

#include <vector>

class QTextDocument;

// Draws a rich text off screen at the size of its frame and cuts the picture into the tiles of its layout:
// rows of 128 pixels counted from the bottom, or columns of 128 pixels from the left for a text that
// scrolls sideways. One point is one pixel. Rows are laid out at the frame's width; columns on one line.
class TextTileRenderer
{
public:
    // A text taller or wider than this is cut off there (a little over 2,000 tiles).
    static constexpr int kMaxLength = 262144;
    // The margin around the text, so outlines and italics keep their edges.
    static constexpr double kMargin = 5.0;
    // The most pixels a text's picture takes (128 MB): a taller or wider one is drawn at a lower resolution.
    static constexpr long long kMaxPixels = 1LL << 25;

    struct Tiles
    {
        TextTileLayout layout;
        // Premultiplied RGBA, in tile order.
        std::vector<QImage> images;
        // Pixels of the images per pixel of the layout: below 1 for a text drawn at a lower resolution, whose
        // tiles are then `scale` x 128 pixels long.
        float scale = 1.0f;
    };

    static Tiles CreateMapsFromTextView(const QTextDocument& text, int direction, float sizeX, float sizeY);
    // Cuts a picture of an older document into the tiles of TextTileLayout::forPicture.
    static Tiles DivideImage(const QImage& picture, int direction, float sizeX, float sizeY);

private:
    static std::vector<QImage> cut(const QImage& picture, const TextTileLayout& layout, int side);
    // The side of a tile in pixels for a picture of width x height pixels of the layout: 128, or fewer so
    // that the picture keeps within kMaxPixels.
    static int tileSideFor(long long width, long long height);
};
