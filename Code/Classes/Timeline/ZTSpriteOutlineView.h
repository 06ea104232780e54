#pragma once

#include <QTreeView>

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QTemporaryDir;
class SpriteOutlineModel;
class ZTTreeNode;

// The outline of the timeline: one row per node of the sprite tree, the check-box and lock columns switch
// their row without selecting it, the name column renames in place (Return keeps the row selected and the
// focus here), a click below the rows clears the selection, keys go to the timeline's one keyboard map, and
// the wheel scrolls the bars (the outline follows them).
// A drag of rows offers three things at once: a move of the rows within this outline, a link to the
// first row's sprite, and a sprite file of the selected sprite for a file manager (with its media while
// Option is held). Dropped between rows, this outline's own rows move there and files are imported there;
// nothing is taken onto a row, so a move that misses the gap between rows does nothing at all.
// Rows dragged from another outline or another instance never move. Nothing is done while an export runs.
class ZTSpriteOutlineView : public QTreeView
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(ZTTreeNode*)> switchOnOff;
        std::function<void(ZTTreeNode*)> toggleLock;
        std::function<void()> clearSelection;
        // Answers whether the timeline took the key.
        std::function<bool(QKeyEvent&)> timelineKey;
        // The drops; each answers whether it changed something.
        std::function<bool(const std::vector<ZTTreeNode*>& rows, ZTTreeNode* parent, int index)> moveRows;
        std::function<bool(const QStringList& paths, ZTTreeNode* parent, int index)> dropFiles;
        // Surfaces of the selected model dragged out of the inspector (their archived index set).
        std::function<bool(const QByteArray& surfaces, ZTTreeNode* parent, int index)> dropSurfaces;
        // The wheel over the outline scrolls the bars; the outline follows them.
        std::function<void(QWheelEvent&)> scrollWheel;
    };

    // Where a drop at a point of the viewport goes: between rows (under `parent` at `index`) or onto
    // the row `onto`, which takes nothing.
    struct DropPosition
    {
        ZTTreeNode* parent = nullptr;
        int index = -1;
        ZTTreeNode* onto = nullptr;
    };
    DropPosition dropPositionAt(const QPoint& point) const;

    ZTSpriteOutlineView(SpriteOutlineModel& model, Actions actions, QWidget* parent = nullptr);
    ~ZTSpriteOutlineView() override;

    SpriteOutlineModel& outlineModel() const { return mModel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMimeData* dragData(const std::vector<ZTTreeNode*>& rows);
    // What a drop of the data at the point would do; with `perform` it does it.
    bool handleDrop(const QMimeData& data, const QPoint& point, bool ownDrag, bool perform);
    bool isOwnMove(const DropPosition& position) const;
    void showDropLine(const DropPosition& position);

    SpriteOutlineModel& mModel;
    Actions mActions;
    // The folder of the last drag's sprite file, kept until the next drag so the receiver can copy it.
    std::unique_ptr<QTemporaryDir> mDragFolder;
    // The rows of the drag under way from this outline.
    std::vector<ZTTreeNode*> mDraggedNodes;
    // Where the drop under the mouse would go, in viewport coordinates; empty when none.
    QRect mDropLine;
};
