/*
 * Shows the cast as a scrolling grid and lets its members be selected and reordered by dragging.
 * Cell rectangles and hit tests share one layout: viewport coordinates, shifted by the scroll
 * bar's value. A press selects, a long enough move starts a drag, drag events place the landing
 * mark, and a drop hands the indexes to the cast and selects what it returns. The scroll range is
 * computed only on reloading, so that must follow a change in the number of members. For both the
 * selection and the landing mark, -1 means none.
 */
#include "Browser/ZTCastTableView.h"

#include "Browser/CastMembers.h"
#include "Platform/System/AlertService.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace {

const QColor kGridColour = QColor::fromRgbF(0.7f, 0.7f, 0.7f);
const QColor kCastOrange(255, 128, 0);
const QColor kDarkGrey(64, 64, 64);

QByteArray encodeIndexes(const std::vector<int>& indexes)
{
    QStringList numbers;
    for (int index : indexes)
        numbers << QString::number(index);
    return numbers.join(',').toLatin1();
}

std::vector<int> decodeIndexes(const QByteArray& data)
{
    std::vector<int> indexes;
    // A drag inside the window lists few members; anything longer is not one of ours.
    if (data.size() > 4096)
        return indexes;
    // Pieces that are not numbers are skipped: "3,x,7" gives 3 and 7, and empty data gives no
    // index.
    for (const QByteArray& number : data.split(',')) {
        bool ok = false;
        const int index = number.toInt(&ok);
        if (ok)
            indexes.push_back(index);
    }
    return indexes;
}

} // namespace

ZTCastTableView::ZTCastTableView(CastMembers& members, QWidget* parent)
    : QAbstractScrollArea(parent), mMembers(members)
{
    setObjectName("castGrid");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt does not clear the background for an opaque viewport, so painting has to fill the whole
    // exposed rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(kCellSize / 3);
}

// The process id tells programs apart and the object's address tells grids within one program
// apart. The closing colon keeps a mark from matching another whose address merely begins with the
// same digits.
QByteArray ZTCastTableView::ownMark() const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(this)) + ':';
}

QByteArray ZTCastTableView::membersData(const std::vector<int>& indexes) const
{
    return ownMark() + encodeIndexes(indexes);
}

std::vector<int> ZTCastTableView::ownMembersOf(const QMimeData& data) const
{
    const QByteArray bytes = data.data(kMembersMimeType);
    const QByteArray mark = ownMark();
    return bytes.startsWith(mark) ? decodeIndexes(bytes.mid(mark.size())) : std::vector<int>();
}

int ZTCastTableView::columnCount() const
{
    return CastMembers::columnsForWidth(viewport()->width());
}

int ZTCastTableView::rowCount() const
{
    return CastMembers::rowsFor(mMembers.count(), columnCount());
}

QRect ZTCastTableView::cellRect(int index) const
{
    const int columns = columnCount();
    // With 4 columns, index 6 lies in column 2 of row 1, at x 150 and y 75 less the scroll value.
    // Cells scrolled off the top get a negative y.
    return QRect(index % columns * kCellSize, index / columns * kCellSize - verticalScrollBar()->value(),
                 kCellSize, kCellSize);
}

int ZTCastTableView::memberAt(const QPoint& point) const
{
    const int index = destinationAt(point);
    // The hit test answers the member count for empty space, which becomes -1 here.
    return index < mMembers.count() ? index : -1;
}

int ZTCastTableView::destinationAt(const QPoint& point) const
{
    const int column = point.x() / kCellSize;
    const int row = (point.y() + verticalScrollBar()->value()) / kCellSize;
    // The sign is tested on the point because integer division rounds towards zero: -10 / 75 is 0
    // and would pass for the first column. Points beyond the last column mean the end of the cast.
    if (point.x() < 0 || point.y() < 0 || column >= columnCount())
        return mMembers.count();
    // Space after the last member also means the end: with 4 columns and 6 members, column 3 of
    // row 1 gives 7, limited to 6.
    return std::min(column + row * columnCount(), mMembers.count());
}

void ZTCastTableView::SelectRecord(int index)
{
    // The old index is kept so that the area of its frame is repainted too; otherwise the frame
    // would stay visible.
    const int old = mSelectedRecord;
    mSelectedRecord = index >= 0 && index < mMembers.count() ? index : -1;
    if (old >= 0)
        viewport()->update(cellRect(old).adjusted(-4, -4, 4, 4));
    if (mSelectedRecord < 0)
        return;
    const QRect cell = cellRect(mSelectedRecord);
    // Scrolls only as far as needed: a cell whose top is at -30 lowers the scroll value by 30.
    if (cell.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.top());
    else if (cell.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - viewport()->height());
    viewport()->update(cellRect(mSelectedRecord).adjusted(-4, -4, 4, 4));
}

void ZTCastTableView::reloadData()
{
    // Seven rows are 525 high, so a viewport of 375 can scroll by 150. When everything fits, the
    // range is zero.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() * kCellSize - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void ZTCastTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width can change the number of columns and with it the rows, so the scroll range is
    // computed again.
    reloadData();
}

void ZTCastTableView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kGridColour);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int columns = columnCount();
    // Only rows touching the exposed rectangle are drawn, so thumbnails of other rows are not
    // asked for. An exposed top of 100 with a scroll value of 50 starts at row 2.
    const int firstRow = std::max(0, (event->rect().top() + verticalScrollBar()->value()) / kCellSize);
    const int lastRow = (event->rect().bottom() + verticalScrollBar()->value()) / kCellSize;
    for (int index = firstRow * columns; index < std::min(mMembers.count(), (lastRow + 1) * columns);
         ++index) {
        const QImage thumbnail = mMembers.GetCastThumbnailAtIndex(index);
        if (thumbnail.isNull())
            continue;
        const QRect cell = cellRect(index).adjusted(2, 2, -2, -2);
        // The margins leave a square of 71, so a 200 x 100 thumbnail is drawn 71 x 35 and centred.
        // Smaller pictures are enlarged to fit.
        const QSize shown = thumbnail.size().scaled(cell.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(cell.center() - QPoint(shown.width() / 2, shown.height() / 2), shown),
                          thumbnail);
    }
    if (mSelectedRecord >= 0) {
        painter.setPen(QPen(kCastOrange, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(mSelectedRecord).adjusted(1, 1, -1, -1));
    }
    paintDestination(painter);
}

void ZTCastTableView::paintDestination(QPainter& painter) const
{
    if (mDestination < 0)
        return;
    // The index may equal the member count; the mark then stands at the cell after the last
    // member.
    const QRect cell = cellRect(mDestination);
    painter.setPen(QPen(kDarkGrey, 4));
    painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    QPainterPath triangle;
    triangle.moveTo(cell.left() - 8, cell.top());
    triangle.lineTo(cell.left() + 8, cell.top());
    triangle.lineTo(cell.left(), cell.top() + 16);
    triangle.closeSubpath();
    painter.fillPath(triangle, kDarkGrey);
}

void ZTCastTableView::mousePressEvent(QMouseEvent* event)
{
    mPressPoint = event->position().toPoint();
    // A press on empty space selects -1, which clears the selection.
    SelectRecord(memberAt(mPressPoint));
}

void ZTCastTableView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - mPressPoint).manhattanLength() >= QApplication::startDragDistance())
        startDrag();
}

void ZTCastTableView::startDrag()
{
    const QImage thumbnail = mMembers.GetCastThumbnailAtIndex(mSelectedRecord);
    // A member without a thumbnail cannot be dragged, since there is no picture to carry.
    if (thumbnail.isNull())
        return;
    auto* data = new QMimeData;
    data->setData(kMembersMimeType, membersData({mSelectedRecord}));
    QPixmap picture(kCellSize, kCellSize);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter painter(&picture);
        painter.setOpacity(0.5);
        painter.drawImage(QRect(0, 0, kCellSize, kCellSize), thumbnail);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    // Keeps the picture where it was gripped: a press at (160, 80) in a cell at (150, 75) gives
    // the hot spot (10, 5).
    drag->setHotSpot(mPressPoint - cellRect(mSelectedRecord).topLeft());
    drag->exec(Qt::MoveAction);
}

void ZTCastTableView::setDestination(int index)
{
    if (index == mDestination)
        return;
    mDestination = index;
    // The whole viewport is repainted because the mark's triangle reaches 8 pixels into the
    // neighbouring cell. The test above spares this while the pointer stays over one cell.
    viewport()->update();
}

void ZTCastTableView::dragEnterEvent(QDragEnterEvent* event)
{
    setDestination(destinationAt(event->position().toPoint()));
    // Any drag is accepted here, whatever it carries; the drop decides whether it is taken.
    event->acceptProposedAction();
}

void ZTCastTableView::dragMoveEvent(QDragMoveEvent* event)
{
    setDestination(destinationAt(event->position().toPoint()));
    event->acceptProposedAction();
}

void ZTCastTableView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDestination(-1);
}

void ZTCastTableView::dropEvent(QDropEvent* event)
{
    const int destination = destinationAt(event->position().toPoint());
    const QMimeData& data = *event->mimeData();
    bool taken = true;
    if (const std::vector<int> members = ownMembersOf(data); !members.empty()) {
        SelectRecord(-1);
        SelectRecord(mMembers.move(members, destination));
    } else if (data.hasUrls() && !data.urls().isEmpty()) {
        // Files join the cast by its own commands, not by a drop on the window.
        AlertService::instance().beep();
        // A drop past the last member clears the selection, because the member count is not a
        // valid index.
        SelectRecord(destination);
    } else {
        taken = false;
    }
    // A drop is not followed by a leave event, so the mark has to be removed here.
    setDestination(-1);
    reloadData();
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}
