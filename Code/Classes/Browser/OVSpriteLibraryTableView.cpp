/*
 * Turns key, mouse and drag events on the list into calls on mLibrary, which knows the packages
 * and decides what a drop may bring. A dragged selection goes through mimeData, which asks the
 * library for the paths behind the rows. An incoming drag goes through takesDrop at enter, move
 * and drop alike, so the three handlers agree on what is welcome. While gIsExporting is set, key
 * and mouse presses end here and reach neither the table nor the library.
 */
#include "Browser/OVSpriteLibraryTableView.h"

#include "Browser/OVSpriteLibrary.h"
#include "Browser/VisibleNameDelegate.h"
#include "Objects/AnimationGlobals.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QUrl>

OVSpriteLibraryTableView::OVSpriteLibraryTableView(OVSpriteLibrary& library, QWidget* parent)
    : QTableWidget(0, 2, parent), mLibrary(library)
{
    setObjectName("spriteLibraryList");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(kKindColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(kKindColumn, 28);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setIconSize(QSize(20, 20));
    // The view does not take ownership of a delegate set for a column; the parent given here is
    // what deletes it.
    setItemDelegateForColumn(kNameColumn, new VisibleNameDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void OVSpriteLibraryTableView::keyPressEvent(QKeyEvent* event)
{
    // During an export the key is swallowed. While a name is being edited it goes to the base
    // class, so that Delete or Backspace can never reach DeleteSelectedItems and remove packages
    // in the middle of typing.
    if (gIsExporting || state() == QAbstractItemView::EditingState) {
        if (!gIsExporting)
            QTableWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        mLibrary.DeleteSelectedItems();
        viewport()->update();
        break;
    case Qt::Key_Down:
        mLibrary.SelectNextRow(+1);
        break;
    case Qt::Key_Up:
        mLibrary.SelectNextRow(-1);
        break;
    // The base class starts the name editor on F2 through the EditKeyPressed trigger.
    case Qt::Key_F2:
        QTableWidget::keyPressEvent(event);
        break;
    default:
        // Letters would start a search through the names; the library keeps its keys to itself.
        break;
    }
}

void OVSpriteLibraryTableView::mousePressEvent(QMouseEvent* event)
{
    if (!gIsExporting)
        QTableWidget::mousePressEvent(event);
}

QStringList OVSpriteLibraryTableView::mimeTypes() const
{
    return {kSpritesMimeType, QStringLiteral("text/uri-list")};
}

Qt::DropActions OVSpriteLibraryTableView::supportedDropActions() const
{
    // Rows only ever leave as copies. A move would let a file manager take the package out of the library,
    // and the list would blank the rows it believes gone while their packages stay listed.
    return Qt::CopyAction;
}

QMimeData* OVSpriteLibraryTableView::mimeData(const QList<QTableWidgetItem*>& items) const
{
    // A selected row can hand over an item for both of its columns; the set counts it once, so no
    // package is named twice. The order of the rows is lost in it.
    QSet<int> rows;
    for (const QTableWidgetItem* item : items)
        rows.insert(item->row());
    const QStringList paths = mLibrary.packagePaths(rows.values());
    // Without mime data the view starts no drag at all.
    if (paths.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // The presence of this format is the whole message, so its data stays empty; the paths travel
    // as the URLs.
    data->setData(kSpritesMimeType, QByteArray());
    return data;
}

bool OVSpriteLibraryTableView::takesDrop(const QDropEvent& event) const
{
    // Rows dropped back on their own list would only be copied onto themselves.
    return event.source() != this && !QApplication::activeModalWidget() &&
           mLibrary.acceptsDrop(*event.mimeData());
}

void OVSpriteLibraryTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (takesDrop(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OVSpriteLibraryTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDrop(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OVSpriteLibraryTableView::dropEvent(QDropEvent* event)
{
    // The test runs again before acceptDrop, so a drop refused there never reaches the library.
    // acceptDrop itself may still fail, and the drag's source then sees the drop as ignored.
    if (!takesDrop(*event) || !mLibrary.acceptDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}
