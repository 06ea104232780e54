#pragma once

#include <QTreeView>

#include <functional>
#include <memory>

class QTemporaryDir;
class SpriteOutlineModel;
class ZTTreeNode;

// The outline of the timeline: one row per node of the sprite tree, the check-box and lock columns switch
// their row without selecting it, the name column renames in place (Return keeps the row selected and the
// focus here), a click below the rows clears the selection, and keys go to the timeline's one keyboard map.
// Dragging the selected sprite to a file manager drops a sprite file there (with its media while Option is
// held). Nothing is done while an export runs.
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
    };

    ZTSpriteOutlineView(SpriteOutlineModel& model, Actions actions, QWidget* parent = nullptr);
    ~ZTSpriteOutlineView() override;

    SpriteOutlineModel& outlineModel() const { return mModel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    SpriteOutlineModel& mModel;
    Actions mActions;
    // The folder of the last drag's sprite file, kept until the next drag so the receiver can copy it.
    std::unique_ptr<QTemporaryDir> mDragFolder;
};
