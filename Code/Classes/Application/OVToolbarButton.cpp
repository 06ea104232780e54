#include "Application/OVToolbarButton.h"

#include "Application/OVTransparentCurtain.h"

#include <QMouseEvent>

namespace {

// The palette overlaps the toolbar button by this much, so it reads as hanging from it.
constexpr int kPaletteOverlap = 5;

} // namespace

OVToolbarButton::OVToolbarButton(int tag, OVTransparentCurtain& curtain, QWidget* parent)
    : QToolButton(parent), mTag(tag), mTransparentCurtainObj(curtain)
{
}

void OVToolbarButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pointer = event->globalPosition().toPoint();
    if (mTransparentCurtainObj.isOpen() && gCurtainButtonRect.contains(pointer)) {
        mTransparentCurtainObj.CloseTransparentCurtain();
        return;
    }
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    gCurtainButtonRect = QRect(topLeft, size());
    mTransparentCurtainObj.OpenTransparentCurtainAtScreenPoint(
        mTag, QPoint(topLeft.x(), topLeft.y() + height() - kPaletteOverlap));
    setDown(true);
}

void OVToolbarButton::mouseMoveEvent(QMouseEvent* event)
{
    if (mTransparentCurtainObj.isOpen())
        mTransparentCurtainObj.TrackPointerAt(event->globalPosition().toPoint());
}

void OVToolbarButton::mouseReleaseEvent(QMouseEvent* event)
{
    setDown(false);
    if (!mTransparentCurtainObj.isOpen() || event->button() != Qt::LeftButton)
        return;
    if (mTransparentCurtainObj.ReleasePointerAt(event->globalPosition().toPoint()))
        return;
    // Released over the toolbar button itself: the palette stays open for a click.
    if (!rect().contains(event->position().toPoint()))
        mTransparentCurtainObj.CloseTransparentCurtain();
}
