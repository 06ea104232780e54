#include "Animation/SpriteLinkData.h"
#include "Stage/StageDropServices.h"
#include "Stage/StageDropTarget.h"
#include "Timeline/SpriteArchive.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesView.h"
#include "TimelineWindowFixture.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

auto* const gSpriteOutlineDropEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Scene[Props[Chair Lamp]] Wall Sky in the timeline window.
class SpriteOutlineDropTest : public TimelineWindowFixture
{
protected:
    void SetUp() override
    {
        TimelineWindowFixture::SetUp();
        showWindow(
            {folder("Scene", {folder("Props", {shape("Chair", "ZTGLCube"), shape("Lamp", "ZTGLCone")})}),
             shape("Wall", "ZTGLStar"), shape("Sky", "ZTGLSphere")},
            QSize(760, 260));
    }

    ZTSpriteOutlineView* view() const { return window->outlineView(); }
    QRect rowRect(const ZTTreeNode* node) const
    {
        return view()->visualRect(view()->outlineModel().indexOf(node, SpriteOutlineModel::kColumnName));
    }
    // The gap above a row, and the middle of a row.
    QPoint above(const ZTTreeNode* node) const
    {
        return QPoint(rowRect(node).center().x(), rowRect(node).top() + 1);
    }
    QPoint onto(const ZTTreeNode* node) const { return rowRect(node).center(); }

    // A drop as the window system delivers it; answers whether the outline (or the widget given) took it.
    bool drop(QMimeData& data, const QPoint& point, QWidget* target = nullptr)
    {
        QWidget* receiver = target ? target : view()->viewport();
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                              {});
        QApplication::sendEvent(receiver, &enter);
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                            {});
        QApplication::sendEvent(receiver, &move);
        QDropEvent dropped(QPointF(point), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                           Qt::LeftButton, {});
        QApplication::sendEvent(receiver, &dropped);
        return dropped.isAccepted();
    }

    // Drags the row with the mouse and lets go at the point (of the outline, or of the widget given) while the
    // drag runs; answers whether the drop was taken.
    bool dragRow(const ZTTreeNode* row, const QPoint& target, QWidget* receiver = nullptr)
    {
        const QPoint start = onto(row);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, start);
        QTest::qWait(kPastDoubleClickMs);
        bool dropped = false;
        QTimer::singleShot(100, view(), [&] {
            // The drag is running: what arrives now comes from it.
            const QList<QDrag*> drags = view()->findChildren<QDrag*>();
            if (!drags.isEmpty()) {
                QMimeData* carried = drags.front()->mimeData();
                dropped = drop(*carried, target, receiver);
            }
            QDrag::cancel();
        });
        QTimer::singleShot(3000, view(), [] { QDrag::cancel(); });
        QMouseEvent press(QEvent::MouseButtonPress, start, view()->viewport()->mapToGlobal(start),
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(view()->viewport(), &press);
        for (int step = 1; step <= 4; ++step) {
            const QPoint point = start + QPoint(0, step * QApplication::startDragDistance());
            QMouseEvent move(QEvent::MouseMove, point, view()->viewport()->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(view()->viewport(), &move);
        }
        return dropped;
    }
};

TEST_F(SpriteOutlineDropTest, RowsDraggedBetweenRowsMoveThereAndUndoAsAHierarchicalChange)
{
    EXPECT_TRUE(dragRow(node({1}), above(node({0, 0, 1}))));
    endEvent();
    EXPECT_EQ(outline(), "Scene[Props[Chair Wall Lamp]] Sky");
    EXPECT_EQ(undoManager.undoActionName(), "Hierarchical Change");
    undoManager.undo();
    EXPECT_EQ(outline(), "Scene[Props[Chair Lamp]] Wall Sky");
}

// A drop onto a row has no place in the tree: rows that miss the gap between two rows stay where they were
// and link nothing, and a sprite link or files dropped there are refused as well.
TEST_F(SpriteOutlineDropTest, NothingIsTakenOntoARow)
{
    EXPECT_FALSE(dragRow(node({1}), onto(node({2}))));
    endEvent();
    EXPECT_EQ(outline(), "Scene[Props[Chair Lamp]] Wall Sky");
    EXPECT_EQ(sprite({2})->gCastOfSprite()->linkedSprite(), nullptr) << "a missed move links nothing";
    EXPECT_TRUE(undoManager.undoActionName().isEmpty());

    QMimeData link;
    link.setData(SpriteLinkData::mimeType(), SpriteLinkData::encode(*sprite({1})));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
    for (QMimeData* data : {&link, &files}) {
        for (const ZTTreeNode* row : {node({2}), node({0}), node({0, 0, 0})})
            EXPECT_FALSE(drop(*data, onto(row))) << data->formats().join(' ').toStdString();
    }
    EXPECT_EQ(sprite({2})->gCastOfSprite()->linkedSprite(), nullptr);
    EXPECT_EQ(outline(), "Scene[Props[Chair Lamp]] Wall Sky");
}

// The program splits the dragged surfaces off the selected model; here the drop records what reaches it.
class SurfaceDropServices : public StageDropServices
{
public:
    bool Create3DSItemWithSurfacesDragged(const QByteArray& surfaces) override
    {
        received = surfaces;
        parent = gSpritesObj ? gSpritesObj->gDropParentItem() : nullptr;
        index = gSpritesObj ? gSpritesObj->gDropChildIndex() : -1;
        return true;
    }
    QByteArray received;
    ZTTreeNode* parent = nullptr;
    int index = -1;
};

// Files dropped in the program are recorded here, not imported.
class FileDropServices : public StageDropServices
{
public:
    bool ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF&) override
    {
        imported << paths;
        return true;
    }
    QStringList imported;
};

TEST_F(SpriteOutlineDropTest, DraggedSurfacesBecomeANewModelWhereTheyAreDropped)
{
    SurfaceDropServices drops;
    StageDropServices::install(&drops);
    QMimeData data;
    data.setData(StageDropTarget::kSurfacesFormat, "indexes");
    const bool taken = drop(data, above(node({0, 0, 1})));
    StageDropServices::install(nullptr);
    EXPECT_TRUE(taken);
    EXPECT_EQ(drops.received, "indexes");
    EXPECT_EQ(drops.parent, node({0, 0}));
    EXPECT_EQ(drops.index, 1);
    EXPECT_EQ(tree->gDropParentItem(), nullptr);
}

// Rows dragged out of the outline offer their sprite as a file for places outside the program; let go over
// the bars they are no file drop: no copy of the sprite comes in.
TEST_F(SpriteOutlineDropTest, RowsLetGoOverTheBarsBringInNoCopy)
{
    FileDropServices drops;
    StageDropServices::install(&drops);
    ZTSpritesView* bars = window->spritesView();
    const bool taken = dragRow(node({1}), QPoint(bars->width() / 2, 5), bars);
    StageDropServices::install(nullptr);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(drops.imported.isEmpty());
    EXPECT_EQ(outline(), "Scene[Props[Chair Lamp]] Wall Sky");
}

TEST_F(SpriteOutlineDropTest, RowsOfAnotherDragNeverMove)
{
    QMimeData data;
    data.setData(SpriteArchive::kPasteboardType, QByteArray());
    EXPECT_FALSE(drop(data, above(node({2}))));
    EXPECT_EQ(outline(), "Scene[Props[Chair Lamp]] Wall Sky");
}

} // namespace
