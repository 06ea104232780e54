#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QPoint>

#include <vector>

class CastMembers;
class QMimeData;

// The cast window's grid: one 75-point cell per member, as many columns as fit, the selected member framed
// in orange. Members are reordered by dragging them before another; while a drag is over the grid a dark
// line marks where it would land.
class ZTCastTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kCellSize = 75;
    static inline const QString kMembersMimeType = QStringLiteral("application/x-orvanti-cast-members");

    explicit ZTCastTableView(CastMembers& members, QWidget* parent = nullptr);

    int columnCount() const;
    int rowCount() const;
    QRect cellRect(int index) const;
    // The member under a point of the viewport; -1 where there is none.
    int memberAt(const QPoint& point) const;

    // What a drag of members out of this grid carries: their indexes, marked as this grid's own.
    QByteArray membersData(const std::vector<int>& indexes) const;

    void SelectRecord(int index);
    int selectedRecord() const { return mSelectedRecord; }
    int destinationDragIndex() const { return mDestination; }
    // The members changed: the scroll range and the picture follow.
    void reloadData();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The indexes a drag carries when it came from this grid; none for any other source (another cast
    // window, another program offering the same type), whose indexes would name other members.
    std::vector<int> ownMembersOf(const QMimeData& data) const;
    QByteArray ownMark() const;
    int destinationAt(const QPoint& point) const;
    void setDestination(int index);
    void startDrag();
    void paintDestination(QPainter& painter) const;

    CastMembers& mMembers;
    int mSelectedRecord = -1;
    int mDestination = -1;
    QPoint mPressPoint;
};
