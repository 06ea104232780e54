/*
 * Keeps one picture of the desktop, taken at construction, and lays the current frames of the
 * visible stage views over it when asked for a rectangle. Desktop content outside those views
 * therefore stays as it was at construction.
 */
#include "TextEditors/StageBackdrop.h"

#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

StageBackdrop::StageBackdrop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    mScreenGeometry = screen->virtualGeometry();
    // The whole desktop, as the root window shows it; null where the platform refuses to give it.
    mScreen = screen->grabWindow(0).toImage();
    // Where the grab has more pixels than the geometry has units, scaling restores one pixel per
    // unit, which the unscaled draw in behind() relies on.
    if (!mScreen.isNull() && mScreen.size() != mScreenGeometry.size())
        mScreen = mScreen.scaled(mScreenGeometry.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage StageBackdrop::behind(const QRect& globalRect) const
{
    if (globalRect.isEmpty())
        return {};
    QImage picture(globalRect.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // Painting is now in global coordinates: for a rectangle at (300, 200), a view at (310, 220)
    // lands at (10, 20).
    painter.translate(-globalRect.topLeft());
    if (!mScreen.isNull())
        painter.drawImage(mScreenGeometry.topLeft(), mScreen);
    for (ZTGLView* view : gGLViews) {
        if (!view || !view->isVisible())
            continue;
        const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
        if (!area.intersects(globalRect))
            continue;
        const QImage frame = view->GetCurrentImageFrame();
        if (!frame.isNull())
            painter.drawImage(area, frame);
    }
    return picture;
}
