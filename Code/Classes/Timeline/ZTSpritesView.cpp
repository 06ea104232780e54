#include "Timeline/ZTSpritesView.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/TimelineZoom.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Timeline/TimelineColors.h"
#include "Timeline/ZTSpritesDarkView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Frames of room after the end frame.
constexpr int kRoomAfterEnd = 50;

QColor barColor(const ZTTreeNode& node, bool selected)
{
    QColor color = node.isGroup() ? QColor(96, 112, 140) : QColor(70, 110, 170);
    if (!node.onOff())
        color = QColor(130, 130, 130);
    return selected ? color.lighter(135) : color;
}

} // namespace

ZTSpritesView::ZTSpritesView(ZTSprites& tree, Actions actions, QWidget* parent)
    : QWidget(parent), mTree(tree), mActions(std::move(actions)), mDarkView(new ZTSpritesDarkView(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

double ZTSpritesView::framesPerPoint() const
{
    return gZoomSpriteViewFactor > 0.0 && std::isfinite(gZoomSpriteViewFactor) ? gZoomSpriteViewFactor : 1.0;
}

int ZTSpritesView::rowOf(const ZTTreeNode* node) const
{
    const auto found = std::find(mRows.begin(), mRows.end(), node);
    return found == mRows.end() ? -1 : int(found - mRows.begin());
}

int ZTSpritesView::neededWidthInFrames(int visibleWidth) const
{
    double needed = double(gEndTime) + kRoomAfterEnd;
    for (const ZTTreeNode* node : mTree.ChildrenOfRootNode()) {
        if (const ZTSprite* sprite = node->sprite())
            needed = std::max(needed, double(sprite->startFrame()) + sprite->durationFrames() + 1.0);
    }
    return int(std::max(needed, std::trunc(visibleWidth * framesPerPoint())));
}

void ZTSpritesView::relayout(int visibleWidth)
{
    mRows = mTree.outlineRows();
    const int width = int(std::min(neededWidthInFrames(visibleWidth) / framesPerPoint(), 1.0e7));
    resize(std::max(width, 1), int(mRows.size()) * kRowHeight);
    const int darkStart = int(xOfFrame(gEndTime));
    mDarkView->setGeometry(darkStart, 0, std::max(0, width - darkStart), std::max(0, height() - 2));
    mDarkView->raise();
    update();
}

void ZTSpritesView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintRows(painter, event->rect());
}

void ZTSpritesView::paintRows(QPainter& painter, const QRect& dirty) const
{
    painter.fillRect(dirty, TimelineColors::white70());
    const ZTTreeNode* current = mTree.selection().currentNode();
    const int selectedRow = rowOf(current);
    if (selectedRow >= 0)
        painter.fillRect(QRect(0, selectedRow * kRowHeight, width(), kRowHeight), TimelineColors::white87());
    const int first = std::max(0, dirty.top() / kRowHeight);
    const int last = std::min(int(mRows.size()) - 1, dirty.bottom() / kRowHeight);
    for (int row = first; row <= last; ++row)
        paintBar(painter, *mRows[size_t(row)], row);
    // A grey and a light line between rows.
    for (int y = first * kRowHeight; y <= std::min(height(), (last + 2) * kRowHeight); y += kRowHeight) {
        painter.setPen(TimelineColors::gray());
        painter.drawLine(dirty.left(), y - 1, dirty.right(), y - 1);
        painter.setPen(TimelineColors::white82());
        painter.drawLine(dirty.left(), y, dirty.right(), y);
    }
}

void ZTSpritesView::paintBar(QPainter& painter, const ZTTreeNode& node, int row) const
{
    const ZTSprite* sprite = node.sprite();
    if (!sprite)
        return;
    const QRectF bar(xOfFrame(sprite->startFrame()), row * kRowHeight + 1, xOfFrame(sprite->durationFrames()),
                     kBarHeight - 2);
    const bool selected = sprite->isSelected() || sprite == gSpritesSelectedSprite;
    painter.fillRect(bar, barColor(node, selected));
    painter.setPen(QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(9.0);
    painter.setFont(font);
    painter.drawText(bar.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(node.name(), Qt::ElideRight, int(bar.width()) - 6));
}

void ZTSpritesView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const int row = int(event->position().y()) / kRowHeight;
    if (event->position().y() < 0 || row >= int(mRows.size())) {
        if (mActions.clearSelection)
            mActions.clearSelection();
        return;
    }
    ZTTreeNode* node = mRows[size_t(row)];
    if (node->sprite() && mActions.selectRow)
        mActions.selectRow(node, event->modifiers().testFlag(Qt::ShiftModifier));
    update();
}

void ZTSpritesView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    if (!mActions.timelineKey || !mActions.timelineKey(*event))
        QWidget::keyPressEvent(event);
}
