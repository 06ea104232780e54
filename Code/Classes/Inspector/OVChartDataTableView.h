#pragma once

#include <QTableView>

class OVChartData;

// The table view of a chart's data: cells are typed into as in any table; a click in row 0 selects the
// whole column (a double click edits the title or a caption; Option-click on the title selects row 0), and
// the Delete key deletes the bar of the selected row. Row 0 and the bars' labels stand on grey. During an
// export clicks and keys do nothing.
class OVChartDataTableView : public QTableView
{
    Q_OBJECT

public:
    explicit OVChartDataTableView(OVChartData& data, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    OVChartData& mData;
};
