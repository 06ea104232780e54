#pragma once

#include "Timeline/SpriteSnapLines.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SpriteBarDrag;
class SpriteBarToolTip;
class ZTSprite;
class ZTSprites;
class ZTSpritesDarkView;
class ZTTreeNode;
class QMimeData;

// The right half of the timeline: one 20-point row per outline row, the selected row lighter, each sprite's
// bar painted at its row from the model (no widget per sprite), and the frames after the end darkened. One
// frame is 1 / zoom factor points wide.
//
// The pointer over a bar shows what a press would do: its ends resize it (rescaling its keys, or, with
// Option, keeping them at their frames); with Option its middle inserts or deletes frames. The cursor and the
// insert-frames tip follow the modifier keys as they change, without a move of the mouse. A press selects
// the bar's sprite unless it is already among the selected ones; dragging then moves or resizes the selected
// bars (SpriteBarDrag) with a tip of the times, scrolling when the pointer leaves the visible part. A double
// click opens the sprite's editor. A click on a row's empty part selects its sprite, a click below the rows
// clears the selection, keys go to the timeline's keyboard map, files dropped beside the bars become
// sprites at the current frame, and a sound dropped on a song's bar becomes its sound. Nothing is done while
// an export runs.
class ZTSpritesView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;
    static constexpr int kBarHeight = 19;
    // The zones at a bar's ends, in screen points.
    static constexpr int kEdgeZoneWidth = 10;
    // Autoscroll: the first step after a pause, then steps at a period.
    static constexpr int kAutoscrollDelayMs = 100;
    static constexpr int kAutoscrollPeriodMs = 50;

    struct Actions
    {
        std::function<void(ZTTreeNode*, bool shift)> selectRow;
        std::function<void()> clearSelection;
        std::function<bool(QKeyEvent&)> timelineKey;
        // A double click on a bar.
        std::function<void(ZTSprite&)> openSprite;
        // Files dropped on the bars; the point's x carries the drop mode (-1: copy only). False when nothing
        // was made.
        std::function<bool(const QStringList&, QPointF)> importFiles;
    };

    enum class Zone
    {
        None,
        LeftEdge,
        RightEdge,
        Inside
    };

    // The widest the view is made, in points: far inside what a widget and its pixel positions hold, at any
    // zoom and end frame.
    static constexpr double kMaxWidth = 1.0e7;

    ZTSpritesView(ZTSprites& tree, Actions actions, QWidget* parent = nullptr);
    ~ZTSpritesView() override;

    // Reads the outline rows again and sizes the view: rows × 20 high, wide enough for the end frame, every
    // top-level sprite and the visible width (`visibleWidth` points of the scroll view).
    void relayout(int visibleWidth);
    const std::vector<ZTTreeNode*>& rows() const { return mRows; }
    int rowOf(const ZTTreeNode* node) const;
    double framesPerPoint() const;
    double xOfFrame(double frame) const { return frame / framesPerPoint(); }
    double frameAtX(double x) const { return x * framesPerPoint(); }
    ZTSpritesDarkView* darkView() const { return mDarkView; }
    // The bar of the sprite on its row, in the view's points; empty when it has no row.
    QRectF barRect(const ZTSprite& sprite) const;
    // The zone of a bar under a point, with the modifier keys as the window last saw them.
    Zone zoneAt(QPointF point) const;
    // The modifier keys changed: cursor and tips follow at once; a drag takes the new Command state.
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    const SpriteBarDrag* barDrag() const { return mDrag.get(); }
    SpriteBarToolTip* toolTip() const { return mToolTip; }
    const SpriteSnapLines& snapLines() const { return mSnapLines; }
    // The snap lines of a drag run from this widget's top (the ruler's, over the bars) to the bottom of the
    // visible bars; without it, over the visible bars only.
    void setSnapLineArea(const QWidget* area) { mSnapLineArea = area; }
    bool isAutoscrolling() const { return mAutoscroll.isActive(); }
    // A sprite is made or goes away: a press on a bar, and its drag, end at once without reading the
    // sprites they held, which may be gone. The drag's changes stay, unrecorded; the tips, lines and
    // scrolling stop, and the mouse does nothing more until the next press.
    void abandonPress();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A press on a bar, kept until the release.
    struct Press
    {
        ZTSprite* sprite;
        int clickX;
        int clickY;
        bool insertCursor;
    };

    void paintRows(QPainter& painter, const QRect& dirty) const;
    void paintBars(QPainter& painter, const QRect& dirty) const;
    double neededWidthInFrames(int visibleWidth) const;
    ZTSprite* spriteOfRowAt(QPointF point) const;
    ZTSprite* barAt(QPointF point) const;
    static QStringList droppedPaths(const QMimeData& data);
    // Frames the selected row (files would become sprites) or the song bar that would take the sound.
    void showDropTarget(bool row, const ZTSprite* bar);
    void showZoneAt(QPointF point);
    void hideTips();
    void beginDrag(Qt::KeyboardModifiers modifiers);
    void stepDrag();
    void autoscrollStep();
    void endDrag();
    // Ends the press: scrolling stopped, tips hidden; answers its drag, if one began, to be finished or
    // abandoned.
    std::unique_ptr<SpriteBarDrag> endPress();
    void showDragTip();
    void showSnapLines();

    ZTSprites& mTree;
    Actions mActions;
    std::vector<ZTTreeNode*> mRows;
    ZTSpritesDarkView* mDarkView;
    SpriteBarToolTip* mToolTip;
    SpriteSnapLines mSnapLines;
    const QWidget* mSnapLineArea = nullptr;
    std::optional<QPointF> mHover;
    std::optional<Press> mPress;
    std::unique_ptr<SpriteBarDrag> mDrag;
    // The pointer of the drag in global coordinates, and whether Command is held.
    QPoint mDragPointer;
    bool mDragCommand = false;
    QTimer mAutoscroll;
    bool mDropHighlight = false;
    // Compared only, never followed: the bar is looked up again at the drop.
    const ZTSprite* mSongDropBar = nullptr;
};
