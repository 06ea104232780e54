#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSet>
#include <QString>

class BrowserGridSource;
class QMimeData;

// The browser's grid: the entries of the shown folder, three to a row, each a thumbnail with its file name
// below. It keeps its own selected cell, moved by the mouse and the keys (the arrows, Option with the arrows
// to the ends, a letter to the first name from it), previews the selected file, opens folders and plays media
// on Return, Space or a double click, offers to show or open the file with the desktop, drags the selected
// file out as a file URL and opens a folder dropped on it.
class OVBrowserTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kColumns = 3;
    static constexpr int kThumbnailHeight = 76;
    static constexpr int kNameHeight = 15;
    static constexpr int kRowHeight = kThumbnailHeight + kNameHeight + 4;

    explicit OVBrowserTableView(BrowserGridSource& source, QWidget* parent = nullptr);

    // No selected cell, at the top; the controller calls it after every scan.
    void resetGrid();
    void reloadData();
    int selectedIndex() const { return mSelectedIndex; }
    void selectIndex(int index);
    void scrollIndexToVisible(int index);
    // Selects the first entry whose name, lower-cased, begins with a character not below `character`.
    bool SelectRowWithChar(QChar character);
    int rowCount() const;
    // Rows of the grid's visible height, whole.
    int visibleRowCount() const;
    // The entry under a point of the viewport; -1 outside the entries.
    int indexAt(const QPoint& point) const;
    QRect cellRect(int index) const;
    void updateEntry(int index);
    // The paths of the entries on screen, whose thumbnails the cache keeps.
    QSet<QString> pathsOnScreen() const;
    bool isHighlighted() const { return mHighlightView; }

    // Reveal in the file manager (tag 0) or open with the desktop's application (tag 1).
    static void RevealInFinder(const QString& path, int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void paintCell(QPainter& painter, int index, const QRect& rect);
    int movedIndex(int key, Qt::KeyboardModifiers modifiers) const;
    void updateScrollRange();
    void startDrag();
    void setHighlight(bool on);
    QString folderOfDrop(const QMimeData* mime) const;
    int columnWidth() const;

    BrowserGridSource& mSource;
    int mSelectedIndex = -1;
    bool mHighlightView = false;
    QPoint mPressPoint;
    bool mMayDrag = false;
};
