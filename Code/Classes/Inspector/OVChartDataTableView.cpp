/*
 * Routes the input of a table whose model is the chart data object itself. Each handler returns at
 * once while an export runs. Presses outside row 0 and ordinary keys go on to QTableView, while
 * presses in row 0 become hand-made range selections and Delete or Backspace, outside a cell
 * editor, removes a bar through the data object.
 */
#include "Inspector/OVChartDataTableView.h"

#include "ObjectKinds/OVChartData.h"
#include "Objects/AnimationGlobals.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

OVChartDataTableView::OVChartDataTableView(OVChartData& data, QWidget* parent)
    : QTableView(parent), mData(data)
{
    setObjectName("chartDataTable");
    setModel(&mData);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setDefaultSectionSize(80);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QFont small = font();
    small.setPointSize(11);
    setFont(small);
}

void OVChartDataTableView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() != 0) {
        QTableView::mousePressEvent(event);
        return;
    }
    setCurrentIndex(index);
    // selectRow and selectColumn do nothing in single selection: the range is selected by hand.
    const QAbstractItemModel& shown = *model();
    const bool titleRow = index.column() == 0 && (event->modifiers() & Qt::AltModifier);
    // With 4 rows, a press in column 2 selects (0,2) to (3,2); with 5 columns, an Option-click in
    // column 0 selects (0,0) to (0,4).
    const QModelIndex first = titleRow ? shown.index(0, 0) : shown.index(0, index.column());
    const QModelIndex last = titleRow ? shown.index(0, shown.columnCount() - 1)
                                      : shown.index(shown.rowCount() - 1, index.column());
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void OVChartDataTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (gIsExporting)
        return;
    QTableView::mouseDoubleClickEvent(event);
}

void OVChartDataTableView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (deleteKey && state() != QAbstractItemView::EditingState) {
        // Without a current cell the row is -1, so the test below spares that case as well as row
        // 0. The key is consumed either way.
        const int row = currentIndex().row();
        if (row > 0)
            mData.DeleteSelectedRow(row);
        return;
    }
    QTableView::keyPressEvent(event);
}
