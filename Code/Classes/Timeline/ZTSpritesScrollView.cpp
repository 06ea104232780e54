/*
 * Sets up the scrolling frame around the bars and handles left presses that reach it, taking the
 * focus and then clearing the selection through the callback given at construction.
 */
#include "Timeline/ZTSpritesScrollView.h"

#include "Objects/AnimationGlobals.h"
#include "Timeline/OVScroller.h"
#include "Timeline/TimelineColors.h"

#include <QMouseEvent>

#include <utility>

ZTSpritesScrollView::ZTSpritesScrollView(std::function<void()> clearSelection, QWidget* parent)
    : QScrollArea(parent), mClearSelection(std::move(clearSelection))
{
    setFrameShape(QFrame::NoFrame);
    // The content keeps the size it gives itself instead of being stretched to the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBar(new OVScroller(Qt::Horizontal));
    setVerticalScrollBar(new OVScroller(Qt::Vertical));
    QPalette colors = palette();
    colors.setColor(QPalette::Window, TimelineColors::white70());
    setPalette(colors);
    setBackgroundRole(QPalette::Window);
}

void ZTSpritesScrollView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // An empty std::function would throw when called, so a view made without a callback only takes
    // the focus.
    if (mClearSelection)
        mClearSelection();
}
