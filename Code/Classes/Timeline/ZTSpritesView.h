#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class ZTSprites;
class ZTSpritesDarkView;
class ZTTreeNode;

// The right half of the timeline: one 20-point row per outline row, the selected row lighter, each sprite's
// span drawn as a bar at its row, and the frames after the end darkened. One frame is 1 / zoom factor points
// wide. A click on a row selects its sprite (Shift adds or removes it), a click below the rows clears the
// selection, and keys go to the timeline's keyboard map. Nothing is done while an export runs.
class ZTSpritesView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;
    static constexpr int kBarHeight = 19;

    struct Actions
    {
        std::function<void(ZTTreeNode*, bool shift)> selectRow;
        std::function<void()> clearSelection;
        std::function<bool(QKeyEvent&)> timelineKey;
    };

    ZTSpritesView(ZTSprites& tree, Actions actions, QWidget* parent = nullptr);

    // Reads the outline rows again and sizes the view: rows × 20 high, wide enough for the end frame, every
    // top-level sprite and the visible width (`visibleWidth` points of the scroll view).
    void relayout(int visibleWidth);
    const std::vector<ZTTreeNode*>& rows() const { return mRows; }
    int rowOf(const ZTTreeNode* node) const;
    double framesPerPoint() const;
    double xOfFrame(double frame) const { return frame / framesPerPoint(); }
    double frameAtX(double x) const { return x * framesPerPoint(); }
    ZTSpritesDarkView* darkView() const { return mDarkView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintRows(QPainter& painter, const QRect& dirty) const;
    void paintBar(QPainter& painter, const ZTTreeNode& node, int row) const;
    int neededWidthInFrames(int visibleWidth) const;

    ZTSprites& mTree;
    Actions mActions;
    std::vector<ZTTreeNode*> mRows;
    ZTSpritesDarkView* mDarkView;
};
