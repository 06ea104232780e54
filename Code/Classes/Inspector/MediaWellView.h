#pragma once

#include "Platform/System/EditCommandResponder.h"

#include <QLabel>

#include <memory>

class QMenu;
class QMimeData;
class QPainter;

// A well that shows a picture and takes media: the common part of the texture wells and the background
// well. It takes drops the well accepts (an orange frame shows one hovering), and keeps Cut, Copy, Paste
// and Delete to itself while it has the focus, by key or by menu, so that they never reach the sprites.
class MediaWellView : public QLabel, public EditCommandResponder
{
    Q_OBJECT

public:
    explicit MediaWellView(QWidget* parent = nullptr);

    bool highlighted() const { return mHighlight; }
    // What a drop of the data would give the well now.
    virtual bool acceptsData(const QMimeData* data) const = 0;
    // A drop of the data on the well, as a drag would end; whether the well took it.
    virtual bool dropData(const QMimeData* data) = 0;

    // The well's Cut, Copy, Paste and Delete, each enabled when it would do something, and Choose File…:
    // its context menu, which reaches the well by mouse from any window (the menu bar's Edit menu acts on
    // the window it belongs to).
    std::unique_ptr<QMenu> makeEditMenu();
    // A file chosen in an open panel, taken as a file dragged from a file manager would be (there may be
    // none at hand); an alert names a file the well cannot take.
    void chooseFile();

    // The one local regular file the data offers when it is an image or a movie file; else empty.
    static QString acceptableFile(const QMimeData* data);
    // Whether the path names an image or a movie file, by its kind.
    static bool isMediaFile(const QString& path);

protected:
    // A click gives the well the focus and goes no further: the pane under it would take the focus away.
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Drawn over the picture while no drag hovers (a focus or editing frame).
    virtual void paintFrame(QPainter& /*painter*/) {}
    // A drop was taken.
    virtual void dropTaken() {}

private:
    void setHighlight(bool on);

    bool mHighlight = false;
};
