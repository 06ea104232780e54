#pragma once

#include <QAbstractTableModel>
#include <QColor>

class ZTGLChart;
class ZTSprite;

// The data table of the selected bar chart: row 0 holds the title and the captions of the values, every
// further row a bar's label and its values; the columns are headed "00", "01", ... A typed cell is the
// chart's own table cell, through an undoable edit that moves the bar's keys (ChartDataCommands). It shows
// nothing when the selected sprite is not a chart, or a chart without a table.
class OVChartData : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Behind row 0 (the title and the captions) and column 0 (the bars' labels), so that the headings stand
    // apart from the values.
    static inline const QColor kHeadingBackground{170, 170, 170};

    using QAbstractTableModel::QAbstractTableModel;

    // The inspector's refresh: shows the selected sprite's chart table when `isChart`, else nothing.
    void SelectChart(bool isChart);
    ZTSprite* chartSprite() const;
    // The Delete key on a bar row: deletes that bar (row 0 cannot be deleted).
    bool DeleteSelectedRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const ZTGLChart* chart() const;

    ZTSprite* gChartSelected = nullptr;
};
