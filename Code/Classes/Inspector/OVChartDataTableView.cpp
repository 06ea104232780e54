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
    if (index.column() == 0 && (event->modifiers() & Qt::AltModifier))
        selectRow(0);
    else
        selectColumn(index.column());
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
        const int row = currentIndex().row();
        if (row > 0)
            mData.DeleteSelectedRow(row);
        return;
    }
    QTableView::keyPressEvent(event);
}
