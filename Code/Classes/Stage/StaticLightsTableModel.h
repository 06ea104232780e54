#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class ZTStaticLights;

// The static lights as the window's table shows them, one row per light, through the controller's table
// data source. Columns by identifier: "num", "icon", "on" (a check box) and "name" (editable). An edit
// of a cell is one undo step.
class StaticLightsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StaticLightsTableModel(ZTStaticLights& lights, QObject* parent = nullptr);

    static const QStringList& columnIdentifiers();
    static int columnOf(const QString& identifier) { return columnIdentifiers().indexOf(identifier); }

    // The lights changed: rows added or removed, or values of the rows shown.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ZTStaticLights& mLights;
    int mShownRows = 0;
};
