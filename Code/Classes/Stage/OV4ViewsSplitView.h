#pragma once

#include <QSplitter>

// A splitter of the four-view layout: the main one stacks the upper and lower rows, each row holds two
// stage views side by side. The two rows are each other's brother: moving the divider of one row moves the
// other's to the same place, so the four views always form a grid.
class OV4ViewsSplitView : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int kDividerThickness = 2;

    explicit OV4ViewsSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setSplitBrother(OV4ViewsSplitView* brother) { oSplitBrother = brother; }
    OV4ViewsSplitView* splitBrother() const { return oSplitBrother; }
    // Two halves of equal size.
    void splitEvenly();

private:
    void followedByBrother();

    OV4ViewsSplitView* oSplitBrother = nullptr;
    bool mFollowing = false;
};
