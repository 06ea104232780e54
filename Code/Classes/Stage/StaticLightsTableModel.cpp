/*
 * Presents the lights controller to a Qt view as a flat table. Cell values are fetched from the
 * controller whenever data() is asked, and the model itself stores just the row count last
 * announced to the view, so reload() has to run after lights are added or removed. Edits go back
 * through setData(), which puts an undo step around the controller's setter. Columns are
 * translated to identifiers through columnIdentifiers(), and the controller is addressed by
 * identifier and row.
 */
#include "Stage/StaticLightsTableModel.h"

#include "Objects/ZTStaticLights.h"
#include "Stage/StaticLightsUndoStep.h"

#include <QCoreApplication>
#include <QIcon>

StaticLightsTableModel::StaticLightsTableModel(ZTStaticLights& lights, QObject* parent)
    : QAbstractTableModel(parent), mLights(lights), mShownRows(lights.numberOfRowsInTableView())
{
}

const QStringList& StaticLightsTableModel::columnIdentifiers()
{
    static const QStringList identifiers = {"num", "icon", "on", "name"};
    return identifiers;
}

void StaticLightsTableModel::reload()
{
    // A different count resets the model, with mShownRows switched between the begin and end calls
    // as Qt requires. An equal count reports the cells as changed, which also covers one light
    // removed and another added.
    const int rows = mLights.numberOfRowsInTableView();
    if (rows != mShownRows) {
        beginResetModel();
        mShownRows = rows;
        endResetModel();
        return;
    }
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

int StaticLightsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mShownRows;
}

int StaticLightsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnIdentifiers().size());
}

QVariant StaticLightsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString& column = columnIdentifiers().at(index.column());
    const Value value = mLights.tableViewObjectValueForTableColumnRow(column, index.row());
    if (column == "icon")
        return role == Qt::DecorationRole && value.isString() ? QIcon(":/Stage/" + value.toString() + ".png")
                                                              : QVariant();
    if (column == "on")
        return role == Qt::CheckStateRole ? (value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return value.toString();
    return {};
}

bool StaticLightsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const QString& column = columnIdentifiers().at(index.column());
    // The step takes its snapshot here, so it must be made before the setter runs. The else branch
    // drops it uncommitted and registers nothing.
    StaticLightsUndoStep step(mLights);
    if (column == "on" && role == Qt::CheckStateRole)
        mLights.tableViewSetObjectValueForTableColumnRow(Value(value.toInt() == Qt::Checked), column,
                                                         index.row());
    else if (column == "name" && role == Qt::EditRole)
        mLights.tableViewSetObjectValueForTableColumnRow(Value(value.toString()), column, index.row());
    else
        return false;
    step.commit(QCoreApplication::translate("ZTStaticLights", "Change Static Light"));
    return true;
}

Qt::ItemFlags StaticLightsTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const QString& column = columnIdentifiers().value(index.column());
    if (column == "on")
        flags |= Qt::ItemIsUserCheckable;
    else if (column == "name")
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant StaticLightsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The cases are positions in columnIdentifiers(), so a reordering there must be repeated here.
    // The icon column, 1, gets a blank title.
    switch (section) {
    case 0:
        return tr("#");
    case 2:
        return tr("On");
    case 3:
        return tr("Name");
    default:
        return QString();
    }
}
