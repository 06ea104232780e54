#pragma once

#include "Inspector/MediaWellView.h"

#include <QPointer>

#include <functional>

class QTimer;

// The stage pane's well of the background's image or movie: shows its thumbnail, takes one image or movie
// file dropped on it (brought into the document as the preferences say), a picture pasted into it (kept
// in the document folder as "PastedGraphic.tiff", numbered when taken), loses it on Delete, and opens the
// background options on a double click.
class ZTBackgroundImageView : public MediaWellView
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
    // The fields Tab and Shift-Tab move to while the well shows the background's picture.
    void setKeyViews(QWidget* tabField, QWidget* backTabField);
    // Shows the background's thumbnail. Images are decoded in the background and movies show their picture
    // once opened: until the thumbnail exists the well asks again, for a few seconds at most.
    void showBackground();

    bool acceptsData(const QMimeData* data) const override;
    bool dropData(const QMimeData* data) override;

    // Paste while the clipboard offers a picture, Delete while the background has a picture or movie;
    // the background's picture is not copied from here.
    bool canPerformEdit(Edit edit) const override;
    void performEdit(Edit edit) override;

    // The picture data of the clipboard as it stands first; empty when the clipboard offers a file name
    // first or no picture.
    static QByteArray pastedPictureData(const QMimeData* data);
    // Puts the picture of the data on the background; false (after an alert saying why) when it cannot.
    bool pastePicture(const QByteArray& data);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dropTaken() override;

private:
    static bool takesDropsNow();
    static bool backgroundHasTexture();
    void setBackgroundPath(const QString& storedPath);
    void showThumbnail();

    Hooks mHooks;
    bool mShowsImage = false;
    QTimer* mRetry;
    QPointer<QWidget> mTabField;
    QPointer<QWidget> mBackTabField;
    int mRetries = 0;
};
