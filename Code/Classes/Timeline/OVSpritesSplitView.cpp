#include "Timeline/OVSpritesSplitView.h"

#include "Timeline/TimelineColors.h"

#include <QLinearGradient>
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
        QLinearGradient band(0.0, 0.0, 0.0, mRulerHeight);
        band.setColorAt(0.0, QColor(236, 236, 236));
        band.setColorAt(1.0, QColor(200, 200, 200));
        painter.fillRect(QRect(0, 0, width(), mRulerHeight), band);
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
    outlinePane->setMinimumWidth(1);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

QSplitterHandle* OVSpritesSplitView::createHandle()
{
    return new DividerHandle(this, mRulerHeight);
}
