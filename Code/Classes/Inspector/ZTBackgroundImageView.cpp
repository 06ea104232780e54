#include "Inspector/ZTBackgroundImageView.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureImageDecoder.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/FileOperations.h"
#include "Stage/OVBackground.h"
#include "Stage/StageDropServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

// Picture types a paste takes, as the clipboard offers them.
constexpr const char* kPictureTypes[] = {"image/tiff", "image/png", "image/bmp", "image/jpeg"};

} // namespace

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
    // A file name offered first stands for the file, not a picture.
    if (!data || data->hasUrls())
        return QByteArray();
    for (const char* type : kPictureTypes) {
        if (data->hasFormat(QLatin1String(type)))
            return data->data(QLatin1String(type));
    }
    return QByteArray();
}

bool ZTBackgroundImageView::pastePicture(const QByteArray& data)
{
    AlertService& alerts = AlertService::instance();
    const TextureImageDecoder::Result picture =
        TextureImageDecoder::decodeData(data, kMaxPastedSide, TextureImageDecoder::Shape::OwnSize);
    if (!picture.ok()) {
        alerts.runAlert(tr("Cannot paste the picture:"), picture.error, {tr("OK")});
        return false;
    }
    const QString target =
        ObjectServices::current().GetAbsolutePathName(QStringLiteral("PastedGraphic.tiff"));
    const QString path = target.isEmpty() ? QString() : FileOperations::uniquePathInFolder(target);
    QSaveFile file(path);
    QImageWriter writer(&file, "tiff");
    writer.setCompression(1);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || !writer.write(picture.image) ||
        !file.commit()) {
        alerts.runAlert(tr("Cannot write the pasted picture to:"),
                        path.isEmpty() ? tr("the document folder (%1)").arg(target) : path, {tr("OK")});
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
