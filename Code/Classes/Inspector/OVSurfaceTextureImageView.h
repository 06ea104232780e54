#pragma once

#include "Inspector/MediaWellView.h"
#include "Inspector/TextureWellHost.h"

#include <QPoint>

// A texture well: the thumbnail of one texture unit of one face. It copies its slot to the clipboard
// ("OVTexturePboardType"), drags it to other wells, takes a slot, one image or movie file, or picture data
// by paste or drop, and empties its unit on Delete; each change goes through its host, which records it.
// Its Cut, Copy, Paste and Delete are the menu's while it has the focus.
class OVSurfaceTextureImageView : public MediaWellView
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

    // The commands of the well; each answers whether it changed or copied anything.
    bool copyTexture();
    bool cutTexture();
    bool pasteTexture(const QMimeData* data);
    bool deleteTexture();
    bool acceptsData(const QMimeData* data) const override;
    bool dropData(const QMimeData* data) override;
    // The drag data of the well's slot; null without a slot.
    QMimeData* textureMimeData() const;

    // Copy and Cut while the sprite has a face here, Cut and Delete while the well takes edits, Paste
    // when the clipboard offers something a well takes.
    bool canPerformEdit(Edit edit) const override;
    void performEdit(Edit edit) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintFrame(QPainter& painter) override;

private:
    bool takesEdits() const;
    bool isOwnSlot(const QMimeData* data) const;
    bool receive(const QMimeData* data, TextureWellHost::Arrival arrival);
    bool receiveFile(const QString& file, TextureWellHost::Arrival arrival);
    QString storedPathOfSlotFile(const QString& file) const;
    bool receivePicture(const QByteArray& picture, TextureWellHost::Arrival arrival);
    bool receiveMovie(const QByteArray& movie, TextureWellHost::Arrival arrival);
    bool receiveWrittenFile(const QString& path, bool movie, TextureWellHost::Arrival arrival);
    void startDrag();

    int mFaceIndex;
    int mTexIndex;
    TextureWellHost& mHost;
    bool mShowsImage = false;
    QPoint mPressPosition;
    bool mPressed = false;
};
