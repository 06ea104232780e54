/*
 * Loads the timeline's pictures from resources and makes cursors, bar textures and the ruler's
 * brush from them. Named images go through Qt's shared pixmap cache, while textures and cursors
 * are kept in statics filled on first use, which must come after the application object exists.
 */
#include "Timeline/TimelineImages.h"

#include "Animation/SpriteKindIcons.h"

#include <QPainter>
#include <QPixmapCache>
#include <QWidget>

#include <array>

namespace {

constexpr int kLastKindWithTexture = 28;
constexpr int kRectangleKind = 3;
// Cursor images are 16 points square; their hot spot is the middle.
constexpr int kCursorHotSpot = 8;

QCursor cursorNamed(const char* name)
{
    const QPixmap image = TimelineImages::named(name);
    // Without its image the cursor falls back to the system's horizontal resize shape.
    return image.isNull() ? QCursor(Qt::SizeHorCursor) : QCursor(image, kCursorHotSpot, kCursorHotSpot);
}

} // namespace

namespace TimelineImages {

QPixmap named(const QString& name)
{
    QPixmap pixmap;
    // The cache may drop entries when it is full; the image is then simply loaded again.
    if (!QPixmapCache::find(name, &pixmap)) {
        pixmap.load(":/Timeline/" + name + ".png");
        QPixmapCache::insert(name, pixmap);
    }
    return pixmap;
}

const QPixmap& barTexture(int kind)
{
    static const std::array<QPixmap, kLastKindWithTexture + 1> textures = [] {
        std::array<QPixmap, kLastKindWithTexture + 1> loaded;
        for (int i = 0; i <= kLastKindWithTexture; ++i)
            loaded[size_t(i)].load(":/Timeline/" + SpriteKindIcons::BarTextureForSpriteKind(i) + ".png");
        return loaded;
    }();
    // A kind outside 0 to 28, such as -1 or 29, takes the texture of kind 3 and never indexes past
    // the array.
    return textures[size_t(kind >= 0 && kind <= kLastKindWithTexture ? kind : kRectangleKind)];
}

const QCursor& resizeResampleCursor()
{
    static const QCursor cursor = cursorNamed("icn_cursor_resize_sprite_resample");
    return cursor;
}

const QCursor& resizeNoResampleCursor()
{
    static const QCursor cursor = cursorNamed("icn_cursor_resize_sprite_no_resample");
    return cursor;
}

const QCursor& insideCursor()
{
    static const QCursor cursor = cursorNamed("icn_cursor_resize_sprite_internal");
    return cursor;
}

QBrush rulerPattern()
{
    return QBrush(named("ruler_backcolor"));
}

void paintRulerPattern(QPainter& painter, const QWidget& widget, const QRect& area)
{
    const QPoint savedOrigin = painter.brushOrigin();
    // A widget 200 pixels from the window's left side gets the origin -200, so its tiles continue
    // those of a neighbour that starts at 0.
    painter.setBrushOrigin(-widget.mapTo(widget.window(), QPoint(0, 0)).x(), 0);
    painter.fillRect(area, rulerPattern());
    painter.setBrushOrigin(savedOrigin);
}

} // namespace TimelineImages
