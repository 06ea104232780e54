#pragma once

#include <QLabel>

#include <functional>

class QMimeData;
class QTimer;

// The stage pane's well of the background's image or movie: shows its thumbnail, takes one image or movie
// file dropped on it (brought into the document as the preferences say), a picture pasted into it (kept
// in the document folder as "PastedGraphic.tiff", numbered when taken), loses it on Delete, and opens the
// background options on a double click. While an acceptable drag hovers, an orange frame shows it.
class ZTBackgroundImageView : public QLabel
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The background changed here: the pane shows it again.
        std::function<void()> backgroundChanged;
        // The background options window.
        std::function<void()> openOptions;
    };

    explicit ZTBackgroundImageView(QWidget* parent = nullptr);

    void setHooks(Hooks hooks) { mHooks = std::move(hooks); }
    // Shows the background's thumbnail. Images are decoded in the background and movies show their picture
    // once opened: until the thumbnail exists the well asks again, for a few seconds at most.
    void showBackground();
    bool highlighted() const { return mHighlight; }

    // The one file of an acceptable kind the data offers, else an empty string.
    static QString acceptableFile(const QMimeData* data);
    // The picture data of the clipboard as it stands first; empty when the clipboard offers a file name
    // first or no picture.
    static QByteArray pastedPictureData(const QMimeData* data);
    // Puts the picture of the data on the background; false (after an alert saying why) when it cannot.
    bool pastePicture(const QByteArray& data);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static bool takesDropsNow();
    static bool backgroundHasTexture();
    void setHighlight(bool on);
    void setBackgroundPath(const QString& storedPath);

    void showThumbnail();

    Hooks mHooks;
    bool mHighlight = false;
    bool mShowsImage = false;
    QTimer* mRetry;
    int mRetries = 0;
};
