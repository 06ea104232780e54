/*
 * Splits an area in two and copies a dragged divider to the brother; mFollowing, set on both,
 * stops the copy from coming back.
 */
#include "Stage/OV4ViewsSplitView.h"

OV4ViewsSplitView::OV4ViewsSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setHandleWidth(kDividerThickness);
    setChildrenCollapsible(false);
    setStyleSheet(QStringLiteral("QSplitter::handle { background: lightgray; }"));
    connect(this, &QSplitter::splitterMoved, this, [this] { followedByBrother(); });
}

// A length of 801 with a divider of 2 gives 399 and 400; the second part takes the odd pixel.
void OV4ViewsSplitView::splitEvenly()
{
    const int length = orientation() == Qt::Horizontal ? width() : height();
    const int half = std::max(1, (length - handleWidth()) / 2);
    setSizes({half, std::max(1, length - handleWidth() - half)});
}

void OV4ViewsSplitView::followedByBrother()
{
    if (!oSplitBrother || mFollowing)
        return;
    mFollowing = true;
    oSplitBrother->mFollowing = true;
    oSplitBrother->setSizes(sizes());
    oSplitBrother->mFollowing = false;
    mFollowing = false;
}
