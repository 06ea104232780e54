/*
 * Sets up the list of faces, reports and replaces its selection, and packs selected rows for
 * dragging. A drag passes startDrag() first, then mimeData() turns the items into row numbers and
 * dragData() archives them as an index set. Both gates look at the globally selected sprite, not
 * at the list.
 */
#include "Inspector/OVTextureTableView.h"

#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/PropertyList/Archive.h"
#include "Stage/StageDropTarget.h"

#include <QItemSelection>
#include <QMimeData>

#include <algorithm>

namespace {

bool selected3DSModel()
{
    return gSpritesSelectedSprite && gSpritesSelectedSprite->mSpriteKind() == kCastKind3DSModel;
}

} // namespace

OVTextureTableView::OVTextureTableView(QWidget* parent) : QListWidget(parent)
{
    setObjectName("surfacesList");
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragOnly);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, QColor::fromRgbF(0.7f, 0.7f, 0.7f));
    setPalette(colors);
}

std::vector<int> OVTextureTableView::selectedRows() const
{
    std::vector<int> rows;
    // The selection model gives its indexes in no promised order; sorting lets a caller take
    // front() as the lowest row.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void OVTextureTableView::selectRows(int first, int count)
{
    QItemSelection rows;
    // A range that does not fit leaves the new selection empty, and ClearAndSelect then deselects
    // everything. With 5 rows, first 2 and count 3 select rows 2 to 4, while count 4 clears the
    // table.
    if (count > 0 && first >= 0 && first + count <= this->count())
        rows.select(model()->index(first, 0), model()->index(first + count - 1, 0));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

QStringList OVTextureTableView::mimeTypes() const
{
    return {StageDropTarget::kSurfacesFormat};
}

QMimeData* OVTextureTableView::mimeData(const QList<QListWidgetItem*>& items) const
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : items)
        rows.push_back(row(item));
    return dragData(rows);
}

QMimeData* OVTextureTableView::dragData(const std::vector<int>& rows)
{
    if (!selected3DSModel() || rows.empty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(StageDropTarget::kSurfacesFormat, Archive::archive(Archive::fromIndexSet(rows)));
    return data;
}

void OVTextureTableView::startDrag(Qt::DropActions supportedActions)
{
    // Only a 3DS model's surfaces can leave it.
    if (!gIsExporting && selected3DSModel())
        QListWidget::startDrag(supportedActions);
}
