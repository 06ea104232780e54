/*
 * Turns a rich text, or a stored picture, into one image per tile of a TextTileLayout. Both entry
 * points settle the layout first, then paint one picture that is a whole number of tiles long on
 * the cut axis, and leave the copying of the tiles to cut(). A text over the pixel limit is drawn
 * smaller and reports the reduction in Tiles::scale, while a stored picture is cut at its own
 * resolution.
 */
#include "TextKinds/TextTileRenderer.h"

#include "Platform/Geometry/ImageResolution.h"
#include "TextKinds/RichTextFonts.h"
#include "TextKinds/TextShadows.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// 72 dots per inch: a point of the text is a pixel of the tile.

QImage transparentPicture(int width, int height)
{
    // A QImage with a side of 0 is null and cannot be painted on, hence at least one pixel each
    // way.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGBA8888_Premultiplied);
    picture.setDotsPerMeterX(kImageDotsPerMeter);
    picture.setDotsPerMeterY(kImageDotsPerMeter);
    picture.fill(Qt::transparent);
    return picture;
}

// Clamps before the cast, so a huge length cannot overflow the int: 300.2 gives 301, 0 gives 1.
int whole(double length)
{
    return static_cast<int>(
        std::clamp(std::ceil(length), 1.0, static_cast<double>(TextTileRenderer::kMaxLength)));
}

} // namespace

TextTileRenderer::Tiles TextTileRenderer::CreateMapsFromTextView(const QTextDocument& text, int direction,
                                                                 float sizeX, float sizeY)
{
    std::unique_ptr<QTextDocument> drawable = RichTextFonts::drawableCopy(text);
    // The layout measures fonts at the resolution of its paint device, so this one-pixel picture
    // makes the text measure the same as it will draw.
    QImage device = transparentPicture(1, 1);
    drawable->documentLayout()->setPaintDevice(&device);
    drawable->setDocumentMargin(kMargin);
    const bool columns = TextTileLayout::cutsIntoColumns(direction);
    int width = 0;
    int height = 0;
    if (columns) {
        // Without a text width the lines do not wrap and idealWidth() is that of the longest one.
        // The width is then set for good below, because alignment needs one to work against.
        drawable->setTextWidth(-1);
        width = whole(drawable->idealWidth() + 15.0);
        height = whole(std::max<double>(drawable->size().height() + 20.0, sizeY));
        drawable->setTextWidth(width);
    } else {
        width = whole(std::max(sizeX, 1.0f));
        drawable->setTextWidth(width);
        // The height depends on where the lines wrap, so it is read after the width is set.
        height = whole(drawable->size().height());
    }
    Tiles tiles;
    tiles.layout = TextTileLayout::forView(direction, static_cast<float>(width), static_cast<float>(height),
                                           sizeX, sizeY);
    const bool cut = tiles.layout.tileCount > 1;
    // The text is drawn from the top, so the pixels added to fill whole rows end up at the bottom,
    // in tile 0.
    const int pictureWidth = cut && columns ? tiles.layout.tileCount * TextTileLayout::kTileSide : width;
    const int pictureHeight = cut && !columns ? tiles.layout.tileCount * TextTileLayout::kTileSide : height;
    const int side = tileSideFor(pictureWidth, pictureHeight);
    // Taken from the whole tile side, so that tiles meet on pixel borders: at a side of 96 the
    // scale is 0.75, and three tiles of 128 make 288 pixels.
    tiles.scale = static_cast<float>(side) / TextTileLayout::kTileSide;
    const auto scaled = [&tiles](int length) {
        return static_cast<int>(std::ceil(length * double(tiles.scale)));
    };
    QImage picture = transparentPicture(scaled(pictureWidth), scaled(pictureHeight));
    {
        // The block ends the painter before the picture is cut.
        QPainter painter(&picture);
        painter.scale(tiles.scale, tiles.scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (TextShadows::hasShadow(*drawable))
            TextShadows::paint(painter, *drawable, QSize(width, height), tiles.scale);
        drawable->drawContents(&painter, QRectF(0, 0, width, height));
    }
    tiles.images = TextTileRenderer::cut(picture, tiles.layout, side);
    return tiles;
}

// Both sides shrink alike, hence the square root: 1024 x 131072 is four times kMaxPixels, so the
// scale is 0.5 and the side 64. The product needs 64 bits, as two lengths of kMaxLength give 2^36.
int TextTileRenderer::tileSideFor(long long width, long long height)
{
    const long long pixels = width * height;
    if (pixels <= kMaxPixels)
        return TextTileLayout::kTileSide;
    const double scale = std::sqrt(static_cast<double>(kMaxPixels) / static_cast<double>(pixels));
    return std::max(1, static_cast<int>(std::floor(scale * TextTileLayout::kTileSide)));
}

TextTileRenderer::Tiles TextTileRenderer::DivideImage(const QImage& picture, int direction, float sizeX,
                                                      float sizeY)
{
    Tiles tiles;
    // A null picture gives no images at all, beside a default layout that still counts one tile.
    if (picture.isNull())
        return tiles;
    tiles.layout = TextTileLayout::forPicture(direction, static_cast<float>(picture.width()),
                                              static_cast<float>(picture.height()), sizeX, sizeY);
    QImage padded = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (tiles.layout.tileCount > 1) {
        // The partial tile is the top row (its empty part above the picture) or the rightmost column.
        const bool columns = tiles.layout.columns;
        const int side = tiles.layout.tileCount * TextTileLayout::kTileSide;
        QImage full = transparentPicture(columns ? side : picture.width(), columns ? picture.height() : side);
        QPainter painter(&full);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Moves the picture down by the empty part of the top row: 300 pixels in three rows start
        // at y = 84.
        painter.drawImage(QPoint(0, columns ? 0 : static_cast<int>(tiles.layout.deltaLastY)), padded);
        painter.end();
        padded = full;
    }
    tiles.images = cut(padded, tiles.layout, TextTileLayout::kTileSide);
    return tiles;
}

// Image rows count from the top but tiles from the bottom, so with three rows of 128, tile 0
// starts at y = 256 and tile 2 at y = 0. Columns run the same way in both.
std::vector<QImage> TextTileRenderer::cut(const QImage& picture, const TextTileLayout& layout, int side)
{
    std::vector<QImage> images;
    // A single tile keeps the picture's own size and is not filled up to `side`.
    if (layout.tileCount <= 1) {
        images.push_back(picture);
        return images;
    }
    for (int tile = 0; tile < layout.tileCount; ++tile) {
        if (layout.columns)
            images.push_back(picture.copy(tile * side, 0, side, picture.height()));
        else
            images.push_back(picture.copy(0, (layout.tileCount - 1 - tile) * side, picture.width(), side));
    }
    return images;
}
