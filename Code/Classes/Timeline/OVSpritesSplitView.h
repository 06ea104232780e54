#pragma once

#include <QSplitter>

// The split between the outline (left) and the ruler with the bars (right). The outline keeps its width
// when the window changes size, and the divider can go to one point from the left edge. The divider
// continues the ruler's band at the top, then shows a grey and a white line.
class OVSpritesSplitView : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int kDividerThickness = 2;

    OVSpritesSplitView(QWidget* outlinePane, QWidget* barsPane, int rulerHeight, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;

private:
    int mRulerHeight;
};
