/*
 * Selects whole rows, several at a time if wanted, and sorts key presses into a delete signal, row
 * movement or nothing. The deleting itself is left to whoever connects to the signal.
 */
#include "Stage/ZTStaticLightsTableView.h"

#include <QHeaderView>
#include <QKeyEvent>

ZTStaticLightsTableView::ZTStaticLightsTableView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void ZTStaticLightsTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        Q_EMIT deleteRequested();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        QTableView::keyPressEvent(event);
        return;
    default:
        // An ignored key goes on to the parent widget and does not start the table's own search by
        // typing.
        event->ignore();
    }
}
