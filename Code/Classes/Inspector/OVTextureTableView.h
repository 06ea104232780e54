#pragma once

#include <QListWidget>

#include <vector>

// The surfaces table: one row per face of the selected sprite's object, each shown by its row widget.
// Rows are selected as in any list; rows of a 3DS model are dragged out as the list of their face
// indexes (the drag form of the surface clipboard), which the stage and the timeline turn into a new
// model of those faces.
class OVTextureTableView : public QListWidget
{
    Q_OBJECT

public:
    explicit OVTextureTableView(QWidget* parent = nullptr);

    // The selected rows, ascending.
    std::vector<int> selectedRows() const;
    // Rows first to first + count - 1 become the selection, replacing it.
    void selectRows(int first, int count);
    // The drag data of rows: their face indexes, only for a 3DS model; null otherwise.
    static QMimeData* dragData(const std::vector<int>& rows);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
};
