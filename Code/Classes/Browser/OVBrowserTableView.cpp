/*
 * Draws the entries as a grid of fixed-height rows and turns mouse, keys and drops into calls on
 * the source. The grid stores no entries, just the selected index: counts, paths and thumbnails
 * are asked from the source at each use, and an index becomes a rectangle, or a point an index, by
 * arithmetic with the scroll value. When the entries change, reloadData must renew the scroll
 * range and resetGrid drops the old selection. selectIndex merely repaints; the source learns of a
 * selection through a separate BrowseIndex call.
 */
#include "Browser/OVBrowserTableView.h"

#include "Browser/BrowserGridSource.h"
#include "Browser/OVBrowserScroller.h"
#include "Browser/OVThumbnail.h"
#include "Platform/System/ModifierKeys.h"
#include "Platform/Text/VisibleText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QUrl>

namespace {

const QColor kBrowserOrange(255, 128, 0);
const QColor kGridGrey = QColor::fromRgbF(0.7f, 0.7f, 0.7f);

QFont nameFont(const QFont& base)
{
    QFont font = base;
    font.setPointSize(10);
    return font;
}

} // namespace

OVBrowserTableView::OVBrowserTableView(BrowserGridSource& source, QWidget* parent)
    : QAbstractScrollArea(parent), mSource(source)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new OVBrowserScroller);
    // The grid paints its own grey: a palette would give way to the one of the window the pane sits in.
    viewport()->setAutoFillBackground(false);
    // Qt does not clear the viewport before a paint, so paintEvent has to fill the whole event
    // rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(kRowHeight / 3);
}

int OVBrowserTableView::rowCount() const
{
    // Rounds up, so a part-filled last row counts: 7 entries give (7 + 2) / 3 = 3 rows, and none
    // give 0.
    return (mSource.entryCount() + kColumns - 1) / kColumns;
}

int OVBrowserTableView::visibleRowCount() const
{
    return viewport()->height() / kRowHeight;
}

int OVBrowserTableView::columnWidth() const
{
    // At least 1, because indexAt divides by it. A viewport 200 wide gives 66, and the 2 pixels
    // left over at the right belong to no cell.
    return qMax(1, viewport()->width() / kColumns);
}

QRect OVBrowserTableView::cellRect(int index) const
{
    const int row = index / kColumns;
    const int column = index % kColumns;
    return QRect(column * columnWidth(), row * kRowHeight - verticalScrollBar()->value(), columnWidth(),
                 kRowHeight);
}

int OVBrowserTableView::indexAt(const QPoint& point) const
{
    if (point.x() < 0 || point.x() >= columnWidth() * kColumns)
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    if (y < 0)
        return -1;
    // With columns 66 wide, rows 95 high and a scroll value of 100, the point (70, 100) has y =
    // 200: row 2, column 1, index 7. The empty places of the last row pass the count and give -1.
    const int index = (y / kRowHeight) * kColumns + point.x() / columnWidth();
    return index < mSource.entryCount() ? index : -1;
}

void OVBrowserTableView::resetGrid()
{
    // The source is not told, and no repaint is asked for here; reloadData does that.
    mSelectedIndex = -1;
    verticalScrollBar()->setValue(0);
}

void OVBrowserTableView::reloadData()
{
    updateScrollRange();
    viewport()->update();
}

void OVBrowserTableView::updateScrollRange()
{
    verticalScrollBar()->setPageStep(viewport()->height());
    // 10 entries make 4 rows, 380 high; in a viewport of 300 the scroll value goes up to 80.
    // Narrowing the range also pulls in a value that lies beyond it.
    verticalScrollBar()->setRange(0, qMax(0, rowCount() * kRowHeight - viewport()->height()));
}

void OVBrowserTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void OVBrowserTableView::selectIndex(int index)
{
    // An index outside the entries means no selection, so callers can pass the -1 of indexAt
    // straight on.
    const int selected = index >= 0 && index < mSource.entryCount() ? index : -1;
    if (selected == mSelectedIndex)
        return;
    // The old cell is marked before the index changes; otherwise it would keep its orange frame
    // until some later repaint.
    if (mSelectedIndex >= 0)
        viewport()->update(cellRect(mSelectedIndex));
    mSelectedIndex = selected;
    if (mSelectedIndex >= 0)
        viewport()->update(cellRect(mSelectedIndex));
}

void OVBrowserTableView::scrollIndexToVisible(int index)
{
    if (index < 0)
        return;
    // Scrolls by the least that shows the whole row: a row above the view goes to its top edge,
    // one below to its bottom edge, and a row in full view stays put.
    const int top = (index / kColumns) * kRowHeight;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + kRowHeight > bar->value() + viewport()->height())
        bar->setValue(top + kRowHeight - viewport()->height());
}

void OVBrowserTableView::updateEntry(int index)
{
    viewport()->update(cellRect(index));
}

QSet<QString> OVBrowserTableView::pathsOnScreen() const
{
    QSet<QString> paths;
    const int first = verticalScrollBar()->value() / kRowHeight * kColumns;
    // The 2 extra rows cover those cut by the top and bottom edges. At a height of 300 and a
    // scroll value of 90, 3 rows fit whole, yet rows 0 to 4 are partly or fully in view.
    const int last = qMin(mSource.entryCount(), first + (visibleRowCount() + 2) * kColumns);
    for (int index = first; index < last; ++index)
        paths.insert(mSource.entryPath(index));
    return paths;
}

// ---- Drawing ----

void OVBrowserTableView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kGridGrey);
    const int count = mSource.entryCount();
    // Just the rows that meet the event rectangle are painted, so the source is not asked for
    // thumbnails of cells elsewhere.
    const int firstRow = qMax(0, (event->rect().top() + verticalScrollBar()->value()) / kRowHeight);
    const int lastRow = (event->rect().bottom() + verticalScrollBar()->value()) / kRowHeight;
    for (int index = firstRow * kColumns; index < qMin(count, (lastRow + 1) * kColumns); ++index)
        paintCell(painter, index, cellRect(index));
    if (mHighlightView) {
        painter.setPen(QPen(kBrowserOrange, 3));
        painter.setBrush(Qt::NoBrush);
        // Drawn after the cells so that they cannot cover it. An outline reaches one pixel past
        // the rectangle's size, hence 4 off the far sides against 3 off the near ones.
        painter.drawRect(viewport()->rect().adjusted(3, 3, -4, -4));
    }
}

void OVBrowserTableView::paintCell(QPainter& painter, int index, const QRect& rect)
{
    const bool selected = index == mSelectedIndex;
    if (selected)
        painter.fillRect(rect, kBrowserOrange);
    // The source may return null; the cell then shows just its name on the background.
    if (const std::shared_ptr<const OVThumbnail> thumbnail = mSource.thumbnailOfEntry(index))
        thumbnail->drawInRect(painter, QRectF(rect.x(), rect.y(), rect.width(), kThumbnailHeight));
    const QRect nameRect(rect.x() + 2, rect.y() + kThumbnailHeight, rect.width() - 4, kNameHeight);
    painter.setFont(nameFont(font()));
    painter.setPen(Qt::black);
    const QString name = VisibleText::name(QFileInfo(mSource.entryPath(index)).fileName());
    painter.drawText(nameRect, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, nameRect.width()));
    if (selected) {
        painter.setPen(QPen(kBrowserOrange, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// ---- Keys ----

int OVBrowserTableView::movedIndex(int key, Qt::KeyboardModifiers modifiers) const
{
    // The result can lie outside the entries, and keyPressEvent bounds it. With nothing selected,
    // Right gives 0 and Down gives -1 + 3 = 2, while Left and Up go negative and end at 0.
    const int last = mSource.entryCount() - 1;
    const int column = qMax(0, mSelectedIndex) % kColumns;
    if (modifiers & ModifierKeys::kOption) {
        switch (key) {
        case Qt::Key_Left:
            return 0;
        case Qt::Key_Right:
            return last;
        case Qt::Key_Up:
            return column;
        case Qt::Key_Down:
            // The last row may lack this column: with 7 entries and column 2 this is 2 * 3 + 2 =
            // 8, which the caller bounds to 6.
            return (rowCount() - 1) * kColumns + column;
        default:
            return mSelectedIndex;
        }
    }
    switch (key) {
    case Qt::Key_Left:
        return mSelectedIndex - 1;
    case Qt::Key_Right:
        return mSelectedIndex + 1;
    case Qt::Key_Up:
        return mSelectedIndex - kColumns;
    case Qt::Key_Down:
        return mSelectedIndex + kColumns;
    default:
        return mSelectedIndex;
    }
}

void OVBrowserTableView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & ModifierKeys::kCommand) {
        // An ignored key event goes on to the parent widget, which leaves Command combinations to
        // the surrounding window.
        event->ignore();
        return;
    }
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!arrow) {
        if (!(modifiers & ModifierKeys::kOption) && key == Qt::Key_Escape) {
            selectIndex(-1);
            mSource.BrowseIndex(-1);
        } else if (!(modifiers & ModifierKeys::kOption) &&
                   (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            if (mSelectedIndex >= 0)
                mSource.openOrPlayEntry(mSelectedIndex);
        } else if (!event->text().isEmpty()) {
            // Each typed character searches on its own; letters are not gathered into a longer
            // prefix.
            SelectRowWithChar(event->text().at(0));
        } else {
            event->ignore();
        }
        return;
    }
    // Without entries the upper bound below would be -1, under the lower bound of 0.
    if (mSource.entryCount() == 0)
        return;
    int index = movedIndex(key, modifiers);
    index = qBound(0, index, mSource.entryCount() - 1);
    // A press moves the selection without calling BrowseIndex. That waits for the key's release,
    // so holding an arrow down does not preview every cell it passes.
    if (index != mSelectedIndex) {
        selectIndex(index);
        scrollIndexToVisible(index);
    }
}

void OVBrowserTableView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends release events too, marked as auto-repeat; just the real release may start
    // the preview.
    if (event->isAutoRepeat() || (event->modifiers() & ModifierKeys::kCommand))
        return;
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
        mSource.BrowseIndex(mSelectedIndex);
}

bool OVBrowserTableView::SelectRowWithChar(QChar character)
{
    const QChar wanted = character.toLower();
    const int count = mSource.entryCount();
    for (int index = 0; index < count; ++index) {
        const QString name = QFileInfo(mSource.entryPath(index)).fileName().toLower();
        // Takes the first match in the source's order, which makes sense for names in ascending
        // order: among a.png and c.png, typing b selects c.png. When no name qualifies, the
        // selection stays as it was.
        if (!name.isEmpty() && name.at(0) >= wanted) {
            selectIndex(index);
            scrollIndexToVisible(index);
            mSource.BrowseIndex(index);
            return true;
        }
    }
    return false;
}

// ---- Mouse ----

void OVBrowserTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & ModifierKeys::kControl))) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, event->position().toPoint(),
                                    event->globalPosition().toPoint(), event->modifiers());
        contextMenuEvent(&menuEvent);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    selectIndex(index);
    // A press on empty ground passes -1 here, so the source hears that nothing is selected, and
    // mMayDrag stays off.
    mSource.BrowseIndex(index);
    mPressPoint = event->position().toPoint();
    mMayDrag = index >= 0;
}

void OVBrowserTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    selectIndex(index);
    if (index >= 0)
        mSource.openOrPlayEntry(index);
    // The first press of the double click has set this; left on, a small move during the second
    // press could start a drag.
    mMayDrag = false;
}

void OVBrowserTableView::mouseMoveEvent(QMouseEvent* event)
{
    // A release does not clear mMayDrag, so the button has to be checked as well.
    if (!mMayDrag || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - mPressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag's own event loop runs, so that one press starts at most one drag.
    mMayDrag = false;
    startDrag();
}

void OVBrowserTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = indexAt(event->pos());
    selectIndex(index);
    mSource.BrowseIndex(index);
    if (index < 0)
        return;
    const QString path = mSource.entryPath(index);
    // The file may have gone since the folder was read.
    if (!QFileInfo::exists(path))
        return;
    QMenu menu(this);
    // The path is captured by value, so the action keeps its file even if the entries change while
    // the menu is open.
    menu.addAction(tr("Show in File Manager"), this, [path] { RevealInFinder(path, 0); });
    menu.addAction(tr("Open with Default Application"), this, [path] { RevealInFinder(path, 1); });
    menu.exec(event->globalPos());
}

void OVBrowserTableView::RevealInFinder(const QString& path, int tag)
{
    // The desktop has no portable way to select a file in its file manager: its folder is opened.
    const QString target = tag == 0 ? QFileInfo(path).absolutePath() : path;
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

void OVBrowserTableView::startDrag()
{
    if (mSource.isModalSessionRunning() || mSelectedIndex < 0 || mSelectedIndex >= mSource.entryCount())
        return;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(mSource.entryPath(mSelectedIndex))});
    // Naming this widget as the source lets dragEnterEvent refuse the grid's own drags. The drag
    // takes ownership of the mime data.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (const std::shared_ptr<const OVThumbnail> thumbnail = mSource.thumbnailOfEntry(mSelectedIndex)) {
        const QPixmap picture = QPixmap::fromImage(thumbnail->image());
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    // Moving is not offered: a target may copy or link the file, with copying as the default.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

// ---- Folder drops ----

QString OVBrowserTableView::folderOfDrop(const QMimeData* mime) const
{
    // Just the first URL counts. An empty string means there is no local folder, and dropEvent
    // takes it as a refusal.
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty() || !mime->urls().first().isLocalFile())
        return QString();
    const QString path = mime->urls().first().toLocalFile();
    return QFileInfo(path).isDir() ? path : QString();
}

void OVBrowserTableView::setHighlight(bool on)
{
    if (mHighlightView == on)
        return;
    mHighlightView = on;
    viewport()->update();
}

void OVBrowserTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URLs from elsewhere are let in and highlighted; whether the first is a folder is tested
    // at the drop.
    if (!event->mimeData()->hasUrls() || event->source() == this) {
        event->ignore();
        return;
    }
    setHighlight(true);
    event->acceptProposedAction();
}

void OVBrowserTableView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void OVBrowserTableView::dragLeaveEvent(QDragLeaveEvent*)
{
    setHighlight(false);
}

void OVBrowserTableView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight must be taken off here, also when
    // the drop is refused.
    setHighlight(false);
    const QString folder = mSource.isModalSessionRunning() ? QString() : folderOfDrop(event->mimeData());
    if (folder.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    mSource.OpenFolder(folder);
}
