/*
 * Moves a face's texture in and out of a well by clipboard, drag and drop. Everything incoming
 * goes through receive, which picks one kind of data: a texture slot, a single local file, movie
 * data or picture data. Files and raw data end in receiveWrittenFile, which gets the stored path
 * and passes it to the host; slots go to the host as a dictionary. The host makes the actual
 * changes, and takesEdits guards them. Outgoing data is the encoded slot of the selected sprite's
 * object, shared by copying and dragging.
 */
#include "Inspector/OVSurfaceTextureImageView.h"

#include "Animation/TexturePasteboard.h"
#include "Animation/ZTSprite.h"
#include "Inspector/PastedMovieFile.h"
#include "Inspector/PastedPictureFile.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTGLObject.h"
#include "Platform/System/AlertService.h"
#include "Stage/StageDropServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

bool isSurfaceMovieFile(const QString& path)
{
    return StageDropServices::current().WhichFileKind(path) == StageDropServices::kMovieFile;
}

const QMimeData* surfaceClipboardData()
{
    // The result may be null, which both the paste check and receive handle.
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

OVSurfaceTextureImageView::OVSurfaceTextureImageView(int face, int unit, TextureWellHost& host,
                                                     QWidget* parent)
    : MediaWellView(parent), mFaceIndex(face), mTexIndex(unit), mHost(host)
{
    setObjectName(QString("textureWell%1").arg(unit));
    setFixedSize(kSide, kSide);
    setToolTip(unit == 0 ? tr("Image: drop or paste a picture or a movie")
                         : tr("Movie: drop or paste a movie or a picture"));
}

void OVSurfaceTextureImageView::showThumbnail(const QImage& thumbnail)
{
    // Remembered for startDrag, which does nothing in an empty well.
    mShowsImage = !thumbnail.isNull();
    if (!mShowsImage) {
        setPixmap(QPixmap());
        return;
    }
    // Four pixels are kept back from each dimension. The proportions stay: in a side of 60, a
    // picture of 200 by 100 becomes 60 by 30.
    const int side = kSide - 4;
    setPixmap(
        QPixmap::fromImage(thumbnail.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool OVSurfaceTextureImageView::takesEdits() const
{
    return !gIsExporting && mHost.wellTakesEdits(*this);
}

// ---- Clipboard ----

QMimeData* OVSurfaceTextureImageView::textureMimeData() const
{
    // Null without a selected sprite or without an object behind it. The result is then null, as
    // it is when encoding yields nothing, so callers must test it. Otherwise the caller must hand
    // the new data to an owner, the clipboard or a drag.
    const ZTGLObject* object = gSpritesSelectedSprite ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
    const QByteArray slot = object ? TexturePasteboard::encode(*object, mFaceIndex, mTexIndex) : QByteArray();
    if (slot.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(TexturePasteboard::kType, slot);
    return data;
}

bool OVSurfaceTextureImageView::copyTexture()
{
    if (gIsExporting || !gSpritesSelectedSprite)
        return false;
    QMimeData* data = textureMimeData();
    if (!data)
        return false;
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool OVSurfaceTextureImageView::cutTexture()
{
    // The copy comes first, so the texture is deleted only once its slot is on the clipboard.
    return copyTexture() && deleteTexture();
}

bool OVSurfaceTextureImageView::deleteTexture()
{
    if (!takesEdits())
        return false;
    mHost.deleteTexture(*this);
    return true;
}

bool OVSurfaceTextureImageView::pasteTexture(const QMimeData* data)
{
    return takesEdits() && receive(data, TextureWellHost::Arrival::Paste);
}

bool OVSurfaceTextureImageView::receive(const QMimeData* data, TextureWellHost::Arrival arrival)
{
    if (!data)
        return false;
    // The first format found decides: a slot that fails is refused outright, even if the data also
    // offers a file or a picture.
    if (data->hasFormat(TexturePasteboard::kType)) {
        std::optional<TexturePasteboard::Slot> slot =
            TexturePasteboard::decode(data->data(TexturePasteboard::kType));
        const auto bringIn = [this](const QString& file) { return storedPathOfSlotFile(file); };
        // Media files are brought into the document before the host is called, so a slot that
        // fails to decode or gets a non-empty answer here changes nothing on the face.
        if (!slot || !TexturePasteboard::NameMediaInDocument(*slot, bringIn).isEmpty())
            return false;
        mHost.applyTextureSlot(*this, slot->textureDict, arrival);
        return true;
    }
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        // Exactly one local file is taken; two files or a web address are refused without an
        // alert, and any picture data beside them is not tried.
        return urls.size() == 1 && urls.front().isLocalFile() &&
               receiveFile(urls.front().toLocalFile(), arrival);
    }
    // Movie data comes before a picture: a movie offered with a still of it is the movie.
    if (const QByteArray movie = PastedMovieFile::movieData(data); !movie.isEmpty())
        return receiveMovie(movie, arrival);
    const QByteArray picture = PastedPictureFile::pictureData(data);
    return !picture.isEmpty() && receivePicture(picture, arrival);
}

bool OVSurfaceTextureImageView::receiveFile(const QString& file, TextureWellHost::Arrival arrival)
{
    AlertService& alerts = AlertService::instance();
    if (!QFileInfo(file).isFile() || !isMediaFile(file)) {
        alerts.runAlert(tr("Cannot put this file on the face:"),
                        tr("%1 is not an image or a movie file.").arg(file), {tr("OK")});
        return false;
    }
    return receiveWrittenFile(file, isSurfaceMovieFile(file), arrival);
}

// A slot's file from another document's folder comes in as a dropped file does: a media file only, copied
// into this document's folder.
QString OVSurfaceTextureImageView::storedPathOfSlotFile(const QString& file) const
{
    const QFileInfo info(file);
    if (!info.isFile() || !isMediaFile(file)) {
        // A folder exists but is no file, so it gets the first message; only a missing path gets
        // the second.
        const QString reason = info.exists() ? tr("%1 is not an image or a movie file.").arg(file)
                                             : tr("%1 cannot be found.").arg(file);
        AlertService::instance().runAlert(tr("Cannot put this file on the face:"), reason, {tr("OK")});
        return QString();
    }
    return StageDropServices::current().GetFinalPathName(file);
}

bool OVSurfaceTextureImageView::receivePicture(const QByteArray& picture, TextureWellHost::Arrival arrival)
{
    QString reason;
    const QString path = PastedPictureFile::write(picture, &reason);
    // An empty path means that writing failed, with the explanation in reason.
    if (path.isEmpty()) {
        AlertService::instance().runAlert(tr("Cannot paste the picture:"), reason, {tr("OK")});
        return false;
    }
    return receiveWrittenFile(path, false, arrival);
}

bool OVSurfaceTextureImageView::receiveMovie(const QByteArray& movie, TextureWellHost::Arrival arrival)
{
    QString reason;
    const QString path = PastedMovieFile::write(movie, &reason);
    if (path.isEmpty()) {
        AlertService::instance().runAlert(tr("Cannot paste the movie:"), reason, {tr("OK")});
        return false;
    }
    // The data was already recognised as a movie, so the flag is passed on rather than asking for
    // the file's kind again.
    return receiveWrittenFile(path, true, arrival);
}

bool OVSurfaceTextureImageView::receiveWrittenFile(const QString& path, bool movie,
                                                   TextureWellHost::Arrival arrival)
{
    const QString stored = StageDropServices::current().GetFinalPathName(path);
    // An empty stored path stops here without an alert from this method, and the host is not
    // called.
    if (stored.isEmpty())
        return false;
    mHost.applyMediaFile(*this, stored, movie, arrival);
    return true;
}

// ---- Keys and mouse ----

bool OVSurfaceTextureImageView::canPerformEdit(Edit edit) const
{
    const ZTGLObject* object = gSpritesSelectedSprite ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
    // Another object may be selected with fewer faces than this well's index, which leaves nothing
    // to edit.
    const bool hasFace = !gIsExporting && object && mFaceIndex < object->totSurfaces();
    switch (edit) {
    case Edit::Copy:
        return hasFace;
    case Edit::Cut:
    case Edit::Delete:
        return hasFace && takesEdits();
    case Edit::Paste:
        break;
    }
    // Apart from a picture, paste is judged by the formats on offer without reading them, so an
    // enabled Paste can still fail in receive.
    const QMimeData* data = surfaceClipboardData();
    return hasFace && takesEdits() && data &&
           (data->hasFormat(TexturePasteboard::kType) || data->hasUrls() ||
            data->hasFormat(PastedMovieFile::kType) || PastedPictureFile::offersPicture(data));
}

void OVSurfaceTextureImageView::performEdit(Edit edit)
{
    switch (edit) {
    case Edit::Cut:
        cutTexture();
        break;
    case Edit::Copy:
        copyTexture();
        break;
    case Edit::Paste:
        pasteTexture(surfaceClipboardData());
        break;
    case Edit::Delete:
        deleteTexture();
        break;
    }
}

void OVSurfaceTextureImageView::mousePressEvent(QMouseEvent* event)
{
    MediaWellView::mousePressEvent(event);
    if (gIsExporting)
        return;
    // A press of another button clears the flag, so only the left button can start a drag.
    mPressed = event->button() == Qt::LeftButton;
    mPressPosition = event->position().toPoint();
}

void OVSurfaceTextureImageView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is horizontal plus vertical: with a threshold of 10, moving 6 across and 5 down
    // gives 11 and starts the drag.
    if (!mPressed ||
        (event->position().toPoint() - mPressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first because the drag runs its own event loop, and later moves must not start a
    // second one.
    mPressed = false;
    startDrag();
}

void OVSurfaceTextureImageView::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!gIsExporting && gSpritesSelectedSprite)
        mHost.wellDoubleClicked(*this);
}

void OVSurfaceTextureImageView::startDrag()
{
    // Dragging out needs an editable well, though copying does not.
    if (!mShowsImage || !takesEdits())
        return;
    QMimeData* data = textureMimeData();
    if (!data)
        return;
    QPixmap image(size());
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&image);
        painter.setOpacity(0.5);
        painter.drawPixmap(QRect(QPoint(), size()), pixmap().scaled(size(), Qt::KeepAspectRatio));
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    // The drag image is as large as the well, so using the press position keeps it under the
    // pointer as it lay in the well.
    drag->setHotSpot(mPressPosition);
    drag->exec(Qt::CopyAction);
}

void OVSurfaceTextureImageView::focusInEvent(QFocusEvent* event)
{
    MediaWellView::focusInEvent(event);
    if (!gIsExporting && gSpritesSelectedSprite)
        mHost.wellFocused(*this);
    update();
}

void OVSurfaceTextureImageView::focusOutEvent(QFocusEvent* event)
{
    MediaWellView::focusOutEvent(event);
    update();
}

// ---- Drops ----

bool OVSurfaceTextureImageView::isOwnSlot(const QMimeData* data) const
{
    if (!data->hasFormat(TexturePasteboard::kType))
        return false;
    const std::optional<TexturePasteboard::Slot> slot =
        TexturePasteboard::decode(data->data(TexturePasteboard::kType));
    // Matching face and unit numbers mark the slot as this well's own, so dropping it back is
    // refused.
    return slot && slot->face == mFaceIndex && slot->unit == mTexIndex;
}

bool OVSurfaceTextureImageView::acceptsData(const QMimeData* data) const
{
    // Drops are also refused while a modal dialog is open, since they could otherwise change the
    // document behind it.
    if (!data || !takesEdits() || QApplication::activeModalWidget() || isOwnSlot(data))
        return false;
    // The kinds are tested in the same order as in receive, so the answer concerns the data that
    // would be used. Unlike the check for Paste, this one decodes the slot or reads the movie and
    // picture data.
    if (data->hasFormat(TexturePasteboard::kType))
        return TexturePasteboard::decode(data->data(TexturePasteboard::kType)).has_value();
    if (data->hasUrls())
        return !acceptableFile(data).isEmpty();
    return !PastedMovieFile::movieData(data).isEmpty() || !PastedPictureFile::pictureData(data).isEmpty();
}

bool OVSurfaceTextureImageView::dropData(const QMimeData* data)
{
    // Acceptance is tested again at the drop, because selection or export may have changed since
    // the drag entered.
    return acceptsData(data) && receive(data, TextureWellHost::Arrival::Drop);
}

void OVSurfaceTextureImageView::paintFrame(QPainter& painter)
{
    // Focus takes precedence over the editing mark. Its 2-pixel pen, inset by 2, covers pixels 1
    // to 3 from the edge; the 3-pixel pen, inset by 1.5, covers 0 to 3, so neither is cut off.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    } else if (mHost.wellInEditing(*this)) {
        painter.setPen(QPen(palette().color(QPalette::Mid), 3));
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}
