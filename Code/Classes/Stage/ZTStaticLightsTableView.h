#pragma once

#include <QTableView>

// The table of the static lights window. The delete key asks to delete the selected lights; the up and
// down arrows move the selection; every other key is ignored. Ending the edit of a name with Return keeps
// its row selected. A click in an inactive window acts at once.
class ZTStaticLightsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ZTStaticLightsTableView(QWidget* parent = nullptr);

Q_SIGNALS:
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
