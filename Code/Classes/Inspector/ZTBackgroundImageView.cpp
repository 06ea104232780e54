/*
 * Shows the stage background's thumbnail in a well and changes the background through paste, drop
 * and Delete. Each of these edits ends in setBackgroundPath, which hands the stored path to
 * StageDropServices and then tells the pane through a hook. The thumbnail may not exist yet when
 * the background is shown, so showThumbnail asks again on a timer until it does or the retries run
 * out.
 */
#include "Inspector/ZTBackgroundImageView.h"

#include "Inspector/PastedPictureFile.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/AlertService.h"
#include "Stage/OVBackground.h"
#include "Stage/StageDropServices.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

namespace {

// 50 retries at 100 ms make about five seconds of waiting.
constexpr int kBackgroundRetryMs = 100;
constexpr int kBackgroundMaxRetries = 50;

const QMimeData* backgroundClipboardData()
{
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

ZTBackgroundImageView::ZTBackgroundImageView(QWidget* parent)
    : MediaWellView(parent), mRetry(new QTimer(this))
{
    // Single shot, so that showThumbnail decides after each look whether another follows.
    mRetry->setSingleShot(true);
    mRetry->setInterval(kBackgroundRetryMs);
    connect(mRetry, &QTimer::timeout, this, &ZTBackgroundImageView::showThumbnail);
    setObjectName("backgroundImageField");
    setFixedSize(146, 106);
    setToolTip(tr("Drop an image or a movie here, or paste a picture"));
}

// Starts a new count of retries; the timer calls showThumbnail directly, which keeps the count
// running.
void ZTBackgroundImageView::showBackground()
{
    mRetries = 0;
    showThumbnail();
}

void ZTBackgroundImageView::showThumbnail()
{
    const QImage thumbnail = backgroundHasTexture() ? gBackgroundObj->GetTextureThumbnail() : QImage();
    mShowsImage = !thumbnail.isNull();
    setPixmap(mShowsImage ? QPixmap::fromImage(thumbnail) : QPixmap());
    // The count rises only while a texture exists without a thumbnail. After the first look, up to
    // 50 more follow.
    if (!mShowsImage && backgroundHasTexture() && ++mRetries <= kBackgroundMaxRetries)
        mRetry->start();
}

bool ZTBackgroundImageView::takesDropsNow()
{
    return !gIsExporting && !QApplication::activeModalWidget();
}

bool ZTBackgroundImageView::backgroundHasTexture()
{
    return gBackgroundObj && gBackgroundObj->IsTexture();
}

// An empty path takes the background's picture away, as Delete does. The hook runs last, so the
// pane reads the new state.
void ZTBackgroundImageView::setBackgroundPath(const QString& storedPath)
{
    StageDropServices::current().SetBackgroundTexToPath(storedPath);
    if (mHooks.backgroundChanged)
        mHooks.backgroundChanged();
}

// Both are held as QPointer, so a field destroyed later reads as null and Tab falls back to the
// usual order.
void ZTBackgroundImageView::setKeyViews(QWidget* tabField, QWidget* backTabField)
{
    mTabField = tabField;
    mBackTabField = backTabField;
}

// Returning true tells Qt that the focus has been moved here.
bool ZTBackgroundImageView::focusNextPrevChild(bool next)
{
    QWidget* target = next ? mTabField : mBackTabField;
    if (gIsExporting || !backgroundHasTexture() || !target)
        return MediaWellView::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ZTBackgroundImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    // The picture must be on show: a texture still waiting for its thumbnail does not open the
    // options.
    if (gIsExporting || !mShowsImage)
        return;
    if (mHooks.openOptions)
        mHooks.openOptions();
}

// ---- Edits ----

bool ZTBackgroundImageView::canPerformEdit(Edit edit) const
{
    if (gIsExporting)
        return false;
    switch (edit) {
    case Edit::Paste:
        return PastedPictureFile::offersPicture(backgroundClipboardData());
    case Edit::Delete:
        return backgroundHasTexture();
    case Edit::Cut:
    case Edit::Copy:
        break;
    }
    return false;
}

void ZTBackgroundImageView::performEdit(Edit edit)
{
    if (edit == Edit::Paste) {
        const QByteArray data = pastedPictureData(backgroundClipboardData());
        if (!data.isEmpty())
            pastePicture(data);
    } else if (edit == Edit::Delete && backgroundHasTexture()) {
        setBackgroundPath(QString());
        // With its picture gone the well gives up the keyboard focus.
        clearFocus();
    }
}

QByteArray ZTBackgroundImageView::pastedPictureData(const QMimeData* data)
{
    return PastedPictureFile::pictureData(data);
}

// The data is first written to a file, whose path is then turned into the form the document
// stores. A failed write shows its reason in an alert; an empty stored path just answers false.
bool ZTBackgroundImageView::pastePicture(const QByteArray& data)
{
    QString reason;
    const QString path = PastedPictureFile::write(data, &reason);
    if (path.isEmpty()) {
        AlertService::instance().runAlert(tr("Cannot paste the picture:"), reason, {tr("OK")});
        return false;
    }
    const QString stored = StageDropServices::current().GetFinalPathName(path);
    if (stored.isEmpty())
        return false;
    setBackgroundPath(stored);
    return true;
}

// ---- Drops ----

bool ZTBackgroundImageView::acceptsData(const QMimeData* data) const
{
    return takesDropsNow() && !acceptableFile(data).isEmpty();
}

bool ZTBackgroundImageView::dropData(const QMimeData* data)
{
    // The data is tested again at the drop itself, and an empty file or stored path leaves the
    // background as it was.
    const QString file = acceptsData(data) ? acceptableFile(data) : QString();
    const QString stored = file.isEmpty() ? QString() : StageDropServices::current().GetFinalPathName(file);
    if (stored.isEmpty())
        return false;
    setBackgroundPath(stored);
    return true;
}

// Takes the focus so that keyboard edits after a drop go to this well.
void ZTBackgroundImageView::dropTaken()
{
    setFocus(Qt::OtherFocusReason);
}
