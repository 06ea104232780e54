#pragma once

#include "ObjectKinds/OVChartData.h"

#include <QWidget>

class OVChartDataTableView;
class QCheckBox;
class QComboBox;

// The bar chart's part of the parameters pane, shown while a chart is selected: the shape of its bars, the
// switches of the bars' labels and of the captions, and its data table.
class ChartPane : public QWidget
{
    Q_OBJECT

public:
    explicit ChartPane(QWidget* parent = nullptr);

    // Follows the inspector's refresh.
    void showSelection();

    QComboBox* shapePopUp() const { return mShape; }
    OVChartDataTableView* table() const { return mTable; }
    QCheckBox* barLabelsBox() const { return mBarLabels; }
    QCheckBox* captionsBox() const { return mCaptions; }
    OVChartData& data() { return mData; }

private:
    void chooseShape();
    void switchLabels(const QString& element, bool on);
    void showSwitch(QCheckBox* box, const QString& element);

    OVChartData mData;
    QComboBox* mShape;
    OVChartDataTableView* mTable;
    QCheckBox* mBarLabels;
    QCheckBox* mCaptions;
};
