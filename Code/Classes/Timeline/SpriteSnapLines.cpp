/*
 * Keeps two narrow windows at the ends of a dragged bar, masked to the opaque columns of an image.
 * The constructor finds those columns once and creates both windows; follow() then moves, shows or
 * hides each one as the drag goes on.
 */
#include "Timeline/SpriteSnapLines.h"

#include "Timeline/TimelineImages.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// The columns of the image that hold something, as rectangles one pixel high.
QRegion opaqueColumns(const QImage& image)
{
    QRegion columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                columns += QRect(x, 0, 1, 1);
                // One visible pixel is enough to keep the column.
                break;
            }
        }
    }
    return columns;
}

} // namespace

SpriteSnapLines::SpriteSnapLines(QWidget* owner)
{
    const QPixmap image = TimelineImages::named("icn_snap_line");
    if (!image.isNull()) {
        mShapeColumns = opaqueColumns(image.toImage().convertToFormat(QImage::Format_ARGB32));
        mImageWidth = image.width();
    }
    // With no opaque column the whole width is used, which is 1 pixel when the image is missing.
    if (mShapeColumns.isEmpty())
        mShapeColumns = QRect(0, 0, mImageWidth, 1);
    mLineOffset = mShapeColumns.boundingRect().left();
    mLeft = makeLine(owner);
    mRight = makeLine(owner);
}

QWidget* SpriteSnapLines::makeLine(QWidget* owner) const
{
    // The window lies close to the pointer during a drag, so it must let mouse input through to
    // what is below.
    auto* line = new QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    line->setAttribute(Qt::WA_ShowWithoutActivating);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    QPalette colors = line->palette();
    colors.setBrush(QPalette::Window, QBrush(TimelineImages::named("icn_snap_line")));
    line->setPalette(colors);
    return line;
}

void SpriteSnapLines::follow(std::optional<int> leftEnd, std::optional<int> rightEnd, int top, int height)
{
    place(*mLeft, leftEnd, top, height);
    place(*mRight, rightEnd, top, height);
}

void SpriteSnapLines::place(QWidget& line, std::optional<int> end, int top, int height) const
{
    if (!end || height <= 0) {
        line.hide();
        return;
    }
    // Shifted so that the line, not the image's left side, meets the bar's end. With the first
    // opaque column at 2, an end at 300 puts the window at 298.
    const QRect frame(*end - mLineOffset, top, mImageWidth, height);
    if (line.geometry() != frame) {
        line.setGeometry(frame);
        QRegion shape;
        // The stored columns are one pixel high and are stretched here to the window's height, so
        // the mask must be rebuilt whenever the height changes.
        for (const QRect& column : mShapeColumns)
            shape += QRect(column.left(), 0, column.width(), height);
        line.setMask(shape);
    }
    if (!line.isVisible())
        line.show();
}

void SpriteSnapLines::hide()
{
    mLeft->hide();
    mRight->hide();
}
