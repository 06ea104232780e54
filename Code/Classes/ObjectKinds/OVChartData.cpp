/*
 * Serves the selected chart's table to a Qt view without holding a copy. Reads go through chart()
 * to the sprite's own data, and edits go to ChartDataCommands. SelectChart has to run after a
 * change of selection: gChartSelected keeps the sprite of its last call, and once the global
 * selection differs the model answers as empty.
 */
#include "ObjectKinds/OVChartData.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "ObjectKinds/ChartDataCommands.h"
#include "ObjectKinds/ZTGLChart.h"
#include "Objects/AnimationGlobals.h"

#include <QBrush>

void OVChartData::SelectChart(bool isChart)
{
    beginResetModel();
    gChartSelected = nullptr;
    const ZTGLChart* shown = isChart ? ChartDataCommands::chartOf(gSpritesSelectedSprite) : nullptr;
    // Row 0 and column 0 are headings, so a table needs at least two of each to hold a value.
    if (shown && shown->GetChartData().rowCount() > 1 && shown->GetChartData().columnCount() > 1)
        gChartSelected = gSpritesSelectedSprite;
    endResetModel();
}

ZTSprite* OVChartData::chartSprite() const
{
    // The sprite shown is the selected one; once it is not, it may be gone.
    return gChartSelected == gSpritesSelectedSprite ? gChartSelected : nullptr;
}

const ZTGLChart* OVChartData::chart() const
{
    return ChartDataCommands::chartOf(chartSprite());
}

int OVChartData::rowCount(const QModelIndex& parent) const
{
    const ZTGLChart* shown = chart();
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || !shown ? 0 : shown->GetChartData().rowCount();
}

int OVChartData::columnCount(const QModelIndex& parent) const
{
    const ZTGLChart* shown = chart();
    return parent.isValid() || !shown ? 0 : shown->GetChartData().columnCount();
}

QVariant OVChartData::data(const QModelIndex& index, int role) const
{
    const ZTGLChart* shown = chart();
    if (!shown || !index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return shown->GetChartData().cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && (index.row() == 0 || index.column() == 0))
        return QBrush(kHeadingBackground);
    return {};
}

bool OVChartData::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ZTSprite* sprite = chartSprite();
    if (!sprite || !index.isValid() || role != Qt::EditRole)
        return false;
    // The view is told of a change after the command has accepted it; a refused edit leaves the
    // cell as it was.
    if (!ChartDataCommands::SetCell(*sprite, index.row(), index.column(), value.toString()))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant OVChartData::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return QStringLiteral("%1").arg(section, 2, 10, QLatin1Char('0'));
    if (role == Qt::DisplayRole && orientation == Qt::Vertical)
        return section;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags OVChartData::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool OVChartData::DeleteSelectedRow(int row)
{
    ZTSprite* sprite = chartSprite();
    // Besides the heading row this turns away -1, Qt's row number for an invalid index.
    if (!sprite || row <= 0)
        return false;
    beginResetModel();
    const bool deleted = ChartDataCommands::DeleteBarOfRow(*sprite, row);
    // Runs after a failed deletion too, since each begin of a reset needs its end.
    endResetModel();
    return deleted;
}
