/*
 * Holds the strings its divider draws and converts between the grid's height and the splitter's
 * sizes.
 */
#include "Browser/OVBrowserSplitView.h"

#include "Browser/OVBrowserSplitHandle.h"

OVBrowserSplitView::OVBrowserSplitView(QWidget* parent) : QSplitter(Qt::Vertical, parent)
{
    setHandleWidth(kDividerThickness);
    setChildrenCollapsible(false);
}

QSplitterHandle* OVBrowserSplitView::createHandle()
{
    return new OVBrowserSplitHandle(*this);
}

void OVBrowserSplitView::SetFileNameString(const QString& text)
{
    mFileName = text;
    // Handle 1 lies between the two panes and is null until both are added.
    if (handle(1))
        handle(1)->update();
}

void OVBrowserSplitView::SetInfoString(const QString& text)
{
    mInfo = text;
    if (handle(1))
        handle(1)->update();
}

int OVBrowserSplitView::topHeight() const
{
    return sizes().value(0);
}

void OVBrowserSplitView::setTopHeight(int height)
{
    // In a view 437 high, 300 for the grid leaves 100.
    const int total = this->height() - kDividerThickness;
    setSizes({height, qMax(0, total - height)});
}
