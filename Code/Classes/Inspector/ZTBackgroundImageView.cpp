#include "Inspector/ZTBackgroundImageView.h"

#include "Inspector/PastedPictureFile.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ObjectServices.h"
#include "Platform/System/AlertService.h"
#include "Stage/OVBackground.h"
#include "Stage/StageDropServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kRetryMs = 100;
constexpr int kMaxRetries = 50;

} // namespace

ZTBackgroundImageView::ZTBackgroundImageView(QWidget* parent) : QLabel(parent), mRetry(new QTimer(this))
{
    mRetry->setSingleShot(true);
    mRetry->setInterval(kRetryMs);
    connect(mRetry, &QTimer::timeout, this, &ZTBackgroundImageView::showThumbnail);
    setObjectName("backgroundImageField");
    setFixedSize(146, 106);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    setToolTip(tr("Drop an image or a movie here"));
}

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
    if (!mShowsImage && backgroundHasTexture() && ++mRetries <= kMaxRetries)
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

QString ZTBackgroundImageView::acceptableFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return QString();
    const QString path = data->urls().front().toLocalFile();
    const int kind = StageDropServices::current().WhichFileKind(path);
    const bool media = kind == StageDropServices::kImageFile || kind == StageDropServices::kMovieFile;
    return media && QFileInfo(path).isFile() ? path : QString();
}

void ZTBackgroundImageView::setHighlight(bool on)
{
    if (mHighlight == on)
        return;
    mHighlight = on;
    update();
}

void ZTBackgroundImageView::setBackgroundPath(const QString& storedPath)
{
    StageDropServices::current().SetBackgroundTexToPath(storedPath);
    if (mHooks.backgroundChanged)
        mHooks.backgroundChanged();
}

// ---- Mouse and keys ----

void ZTBackgroundImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (gIsExporting || !mShowsImage)
        return;
    if (mHooks.openOptions)
        mHooks.openOptions();
}

void ZTBackgroundImageView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QByteArray data = pastedPictureData(QApplication::clipboard()->mimeData());
        if (!data.isEmpty())
            pastePicture(data);
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && backgroundHasTexture()) {
        setBackgroundPath(QString());
        clearFocus();
        return;
    }
    QLabel::keyPressEvent(event);
}

// ---- Paste ----

QByteArray ZTBackgroundImageView::pastedPictureData(const QMimeData* data)
{
    return PastedPictureFile::pictureData(data);
}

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

void ZTBackgroundImageView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!takesDropsNow() || acceptableFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    setHighlight(true);
    event->acceptProposedAction();
}

void ZTBackgroundImageView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void ZTBackgroundImageView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHighlight(false);
    QLabel::dragLeaveEvent(event);
}

void ZTBackgroundImageView::dropEvent(QDropEvent* event)
{
    setHighlight(false);
    const QString file = takesDropsNow() ? acceptableFile(event->mimeData()) : QString();
    const QString stored = file.isEmpty() ? QString() : StageDropServices::current().GetFinalPathName(file);
    if (stored.isEmpty()) {
        event->ignore();
        return;
    }
    setBackgroundPath(stored);
    event->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
}

void ZTBackgroundImageView::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!mHighlight)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 140, 0), 3));
    painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
}
