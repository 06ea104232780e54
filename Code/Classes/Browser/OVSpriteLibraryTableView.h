#pragma once

#include <QTableWidget>

class OVSpriteLibrary;

// The list of the sprite library: a kind icon and the editable name per package. Its keys delete and move
// the selection; rows leave as the packages' file names and sprites and files come in by dropping.
class OVSpriteLibraryTableView : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int kKindColumn = 0;
    static constexpr int kNameColumn = 1;
    // Tells the program's own destinations that sprites come; they read the file names.
    static inline const QString kSpritesMimeType = QStringLiteral("application/x-orvanti-sprites");

    OVSpriteLibraryTableView(OVSpriteLibrary& library, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool takesDrop(const QDropEvent& event) const;

    OVSpriteLibrary& mLibrary;
};
