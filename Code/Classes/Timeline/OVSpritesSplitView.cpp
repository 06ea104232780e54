/*
 * Joins the two panes and draws the divider between them by hand. QSplitter calls createHandle
 * while addWidget runs, so mRulerHeight is set in the initializer list, before the panes go in,
 * and each handle takes its own copy of it.
 */
#include "Timeline/OVSpritesSplitView.h"

#include "Timeline/TimelineColors.h"
#include "Timeline/TimelineImages.h"

#include <QPainter>

namespace {

class DividerHandle : public QSplitterHandle
{
public:
    DividerHandle(QSplitter* parent, int rulerHeight)
        : QSplitterHandle(Qt::Horizontal, parent), mRulerHeight(rulerHeight)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TimelineImages::paintRulerPattern(painter, *this, QRect(0, 0, width(), mRulerHeight));
        // The two lines are one point wide each and together fill kDividerThickness; a thicker
        // divider would need more painting here.
        painter.fillRect(QRect(0, mRulerHeight, 1, height() - mRulerHeight), TimelineColors::gray());
        painter.fillRect(QRect(1, mRulerHeight, 1, height() - mRulerHeight), Qt::white);
    }

private:
    int mRulerHeight;
};

} // namespace

OVSpritesSplitView::OVSpritesSplitView(QWidget* outlinePane, QWidget* barsPane, int rulerHeight,
                                       QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), mRulerHeight(rulerHeight)
{
    setHandleWidth(kDividerThickness);
    setChildrenCollapsible(false);
    addWidget(outlinePane);
    addWidget(barsPane);
    // Because the panes cannot collapse, this minimum is what stops the divider one point from the
    // left edge.
    outlinePane->setMinimumWidth(1);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

QSplitterHandle* OVSpritesSplitView::createHandle()
{
    return new DividerHandle(this, mRulerHeight);
}
