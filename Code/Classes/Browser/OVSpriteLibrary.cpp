/*
 * Shows the packages of a library folder as table rows and passes renames, deletions and drops on
 * to it. Row n of the table stands for item n of the folder, so the table is reloaded after items
 * are added, removed or sorted, before its rows are used again. Filling the table sends the same
 * itemChanged signal as an edit by the user, and mReloading tells the two apart. A drop adds to
 * the folder, then sorts, reloads and selects what was added last.
 */
#include "Browser/OVSpriteLibrary.h"

#include "Browser/OVSpriteLibraryTableView.h"
#include "Browser/SpriteLibraryPreview.h"
#include "Browser/SpriteLibraryServices.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keeps the order of the URLs and leaves out those that are not local files.
QStringList localFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

OVSpriteLibrary::OVSpriteLibrary(SpriteLibraryServices& services, const QString& folder, QWidget* parent)
    : QWidget(parent), mServices(services), mUndecodable(new QLabel(this)),
      mList(new OVSpriteLibraryTableView(*this, this)), mPreviewView(new QLabel(this))
{
    setObjectName("spriteLibrary");
    mOpen = mFolder.open(folder);
    // A folder that fails to open is logged and the pane is still built; isOpen tells the caller.
    if (!mOpen)
        Log::write(QStringLiteral("OVSpriteLibrary Cannot locate the folder %1").arg(folder));
    // The folder's own order is arbitrary here; the list starts by name as it stays after every drop.
    mFolder.sort();
    mPreviewView->setAlignment(Qt::AlignCenter);
    // The ignored width keeps the picture from setting a least width for the pane, which could
    // then not be made narrower.
    mPreviewView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mPreviewSize = SpriteLibraryPreview::kSize;
    mPreviewView->setMaximumWidth(mPreviewSize.width());
    mPreviewView->setFixedHeight(SpriteLibraryPreview::kSize.height());
    showUndecodablePackages();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(mUndecodable);
    layout->addWidget(mList, 1);
    layout->addWidget(mPreviewView, 0, Qt::AlignHCenter);
    connect(mList, &QTableWidget::itemSelectionChanged, this, &OVSpriteLibrary::tableViewSelectionDidChange);
    connect(mList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!mReloading && item->column() == OVSpriteLibraryTableView::kNameColumn)
            renameRow(item->row(), item->text());
    });
    reload();
}

void OVSpriteLibrary::showUndecodablePackages()
{
    const int count = mFolder.undecodablePackages();
    mUndecodable->setText(count == 1
                              ? tr("1 package is not shown: its name is not valid UTF-8.")
                              : tr("%1 packages are not shown: their names are not valid UTF-8.").arg(count));
    mUndecodable->setWordWrap(true);
    mUndecodable->setVisible(count > 0);
}

void OVSpriteLibrary::SortAndReloadData()
{
    mFolder.sort();
    reload();
}

void OVSpriteLibrary::reload()
{
    mReloading = true;
    const int selected = mList->currentRow();
    mList->setRowCount(mFolder.count());
    for (int row = 0; row < mFolder.count(); ++row) {
        const SpriteLibraryItem& entry = mFolder.items()[size_t(row)];
        // An entry without a kind gets the icon of kind 0.
        auto* kind =
            new QTableWidgetItem(mServices.iconForSpriteKind(entry.spriteKind.value_or(0)), QString());
        kind->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        mList->setItem(row, OVSpriteLibraryTableView::kKindColumn, kind);
        auto* name = new QTableWidgetItem(entry.spriteName);
        // Just the name cell can be edited; the kind cell carries no text.
        name->setFlags(kind->flags() | Qt::ItemIsEditable);
        mList->setItem(row, OVSpriteLibraryTableView::kNameColumn, name);
    }
    // The selection is kept by row number, not by package. With row 4 current and 4 rows left, the
    // number no longer exists and the selection is cleared.
    if (selected >= mFolder.count())
        mList->clearSelection();
    mReloading = false;
}

void OVSpriteLibrary::renameRow(int row, const QString& name)
{
    // A successful rename leaves the row where it is; the list is sorted again at the next
    // SortAndReloadData.
    if (!mFolder.rename(row, name)) {
        // A taken or impossible name keeps the old one.
        mReloading = true;
        if (row >= 0 && row < mFolder.count())
            mList->item(row, OVSpriteLibraryTableView::kNameColumn)
                ->setText(mFolder.items()[size_t(row)].spriteName);
        // Without the flag, putting the old name back would count as another edit and call
        // renameRow again.
        mReloading = false;
    }
}

void OVSpriteLibrary::SelectNextRow(int step)
{
    const QModelIndexList selected = mList->selectionModel()->selectedRows();
    // With nothing selected, a step of 1 selects row 0 and a step of -1 does nothing. At either
    // end the selection stays, without wrapping round.
    const int current = selected.isEmpty() ? -1 : selected.first().row();
    const int next = current + step;
    if (next >= 0 && next < mFolder.count())
        mList->selectRow(next);
}

void OVSpriteLibrary::DeleteSelectedItems()
{
    QList<int> rows;
    for (const QModelIndex& index : mList->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    const int answer = AlertService::instance().runAlert(
        tr("Deletions of Sprite Library Objects"),
        tr("Do you really want to delete the selected items from the library? The task cannot be undone."),
        {tr("Delete"), tr("Cancel")});
    // The answer is the button's place in the list, so 0 is Delete and everything else keeps the
    // items.
    if (answer != 0)
        return;
    // Highest row first, because each removal shifts the rows after it: with 2 and 5 selected,
    // removing 2 first would turn 5 into 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        if (row >= mFolder.count())
            continue;
        // The name is read before the removal, for the alert. A failure does not stop the loop;
        // the other rows are still tried.
        const QString name = mFolder.items()[size_t(row)].spriteName;
        QString reason;
        if (!mFolder.remove(row, &reason))
            AlertService::instance().runAlert(tr("“%1” could not be deleted from the library.").arg(name),
                                              reason, {});
    }
    // Selected row numbers would now stand for other packages, so the selection goes before the
    // reload.
    mList->clearSelection();
    reload();
    tableViewSelectionDidChange();
}

void OVSpriteLibrary::tableViewSelectionDidChange()
{
    const QModelIndexList selected = mList->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        mPreviewView->clear();
        return;
    }
    // With several rows selected, the first in the selection model's list is previewed.
    const int row = selected.first().row();
    showPreview(mFolder.preview(row));
    mList->scrollToItem(mList->item(row, OVSpriteLibraryTableView::kNameColumn));
}

void OVSpriteLibrary::showPreview(const QImage& preview)
{
    if (preview.isNull())
        mPreviewView->clear();
    else
        mPreviewView->setPixmap(
            QPixmap::fromImage(preview.scaled(mPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void OVSpriteLibrary::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The preview keeps its proportions in a pane narrower than the picture.
    const QSize full = SpriteLibraryPreview::kSize;
    // The 4 are the layout's two side margins of 2. The lower limit of 1 keeps the width positive
    // in a very narrow pane.
    const int width = std::clamp(contentsRect().width() - 4, 1, full.width());
    // Multiplying before dividing keeps the integer proportion: a full size of 240 by 180 would
    // give 120 by 90.
    mPreviewSize = QSize(width, width * full.height() / full.width());
    mPreviewView->setFixedHeight(mPreviewSize.height());
    const QModelIndexList selected = mList->selectionModel()->selectedRows();
    // The picture is taken from the folder again, since enlarging the already reduced pixmap would
    // blur it.
    if (!selected.isEmpty())
        showPreview(mFolder.preview(selected.first().row()));
}

bool OVSpriteLibrary::acceptsDrop(const QMimeData& data) const
{
    if (mServices.carriesSprite(data))
        return true;
    const QStringList files = localFiles(data);
    // Just the first file decides here, while acceptDrop goes through them all and passes over
    // those of other types.
    return !files.isEmpty() && (SpriteLibraryFolder::isPackageName(files.first()) ||
                                SpriteLibraryFolder::isSpriteFileName(files.first()));
}

bool OVSpriteLibrary::acceptDrop(const QMimeData& data)
{
    // A sprite takes precedence over files carried by the same data.
    if (mServices.carriesSprite(data)) {
        const std::optional<SpriteLibrarySprite> sprite = mServices.spriteOfDrag(data);
        if (!sprite)
            return false;
        QString error;
        const QString added = mFolder.addSprite(*sprite, &error);
        // A package whose preview or kind could not be written is kept: the alert says so.
        if (!error.isEmpty())
            AlertService::instance().runAlert(
                added.isEmpty() ? tr("The sprite “%1” could not be stored in the library.").arg(sprite->name)
                                : tr("The sprite “%1” was stored in the library without all of its files.")
                                      .arg(sprite->name),
                error, {});
        if (added.isEmpty())
            return false;
        endDrop(added);
        return true;
    }
    QString lastAdded;
    for (const QString& file : localFiles(data)) {
        const QString added = addFile(file);
        if (!added.isEmpty())
            lastAdded = added;
    }
    // One stored file is enough for success; the last one stored becomes the selected row.
    if (lastAdded.isEmpty())
        return false;
    endDrop(lastAdded);
    return true;
}

QString OVSpriteLibrary::addFile(const QString& path)
{
    if (SpriteLibraryFolder::isPackageName(path))
        return mFolder.addPackage(path);
    if (SpriteLibraryFolder::isSpriteFileName(path))
        return mFolder.addSpriteFile(QFileInfo(path).canonicalFilePath());
    return QString();
}

void OVSpriteLibrary::endDrop(const QString& lastAdded)
{
    // Sorting comes first, because the row looked up next must match the table's new order.
    SortAndReloadData();
    const int row = mFolder.rowOfPackage(lastAdded);
    mList->clearSelection();
    if (row >= 0)
        mList->selectRow(row);
    tableViewSelectionDidChange();
}

QStringList OVSpriteLibrary::packagePaths(const QList<int>& rows) const
{
    QList<int> sorted = rows;
    // A drag carries the packages in list order, whatever order they were selected in. Rows out of
    // range are left out.
    std::sort(sorted.begin(), sorted.end());
    QStringList paths;
    for (int row : sorted)
        if (row >= 0 && row < mFolder.count())
            paths << mFolder.items()[size_t(row)].filePackagePath;
    return paths;
}
