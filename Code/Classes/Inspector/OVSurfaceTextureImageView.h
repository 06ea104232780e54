#pragma once

#include "Inspector/TextureWellHost.h"

#include <QLabel>
#include <QPoint>

class QMimeData;

// A texture well: the thumbnail of one texture unit of one face. It copies its slot to the clipboard
// ("OVTexturePboardType"), drags it to other wells, takes a slot, one image or movie file, or picture data
// by paste or drop, and empties its unit on Delete; each change goes through its host, which records it.
// While an acceptable drag hovers an orange frame shows it.
class OVSurfaceTextureImageView : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kSide = 44;

    OVSurfaceTextureImageView(int face, int unit, TextureWellHost& host, QWidget* parent = nullptr);

    int faceIndex() const { return mFaceIndex; }
    int texIndex() const { return mTexIndex; }
    void setFaceIndex(int face) { mFaceIndex = face; }
    void showThumbnail(const QImage& thumbnail);
    bool showsImage() const { return mShowsImage; }
    bool highlighted() const { return mHighlight; }

    // The commands of the well; each answers whether it changed or copied anything.
    bool copyTexture();
    bool cutTexture();
    bool pasteTexture(const QMimeData* data);
    bool deleteTexture();
    // What the data would give the well: the same checks as a drop's.
    bool acceptsData(const QMimeData* data) const;
    // A drop of the data on the well, as a drag would end.
    bool dropData(const QMimeData* data);
    // The drag data of the well's slot; null without a slot.
    QMimeData* textureMimeData() const;

    // The one local file the data offers when it is a regular image or movie file; else empty.
    static QString acceptableFile(const QMimeData* data);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool takesEdits() const;
    bool isOwnSlot(const QMimeData* data) const;
    bool receive(const QMimeData* data, TextureWellHost::Arrival arrival);
    bool receiveFile(const QString& file, TextureWellHost::Arrival arrival);
    bool receivePicture(const QByteArray& picture, TextureWellHost::Arrival arrival);
    bool receiveMovie(const QByteArray& movie, TextureWellHost::Arrival arrival);
    bool receiveWrittenFile(const QString& path, bool movie, TextureWellHost::Arrival arrival);
    void startDrag();
    void setHighlight(bool on);

    int mFaceIndex;
    int mTexIndex;
    TextureWellHost& mHost;
    bool mHighlight = false;
    bool mShowsImage = false;
    QPoint mPressPosition;
    bool mPressed = false;
};
