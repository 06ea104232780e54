#pragma once

#include <QScrollBar>

// The grid's scroller, drawn flat in the grid's greys: the desktop style's scroll bar paints gradients that
// cost several milliseconds a time, and the grid's scroller repaints at every step of a scroll and every
// batch of a folder scan. The style still places the knob, so clicks and drags behave as anywhere else.
class OVBrowserScroller : public QScrollBar
{
    Q_OBJECT

public:
    explicit OVBrowserScroller(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
