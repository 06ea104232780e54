/*
 * Turns each read-back frame into an upright image of the output size and saves it under a
 * numbered name. Failures do not stop the run: takeFrame() counts them and keeps the first reason,
 * and finish() makes the report from both.
 */
#include "Export/ImageSequenceSink.h"

#include "Export/ExportFileNames.h"
#include "Export/ExportImageWriter.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/Log.h"

#include <QFileInfo>

ImageSequenceSink::ImageSequenceSink(QString basePath, ImageSequenceFormat format, int counterDigits,
                                     int firstFrame, QSize outputSize, bool keepAlpha)
    : mBasePath(std::move(basePath)), mFormat(std::move(format)), mCounterDigits(counterDigits),
      mFirstFrame(firstFrame), mOutputSize(outputSize), mKeepAlpha(keepAlpha)
{
    // The frames a killed export was writing when it died go before new ones are written beside them.
    AtomicSaveFile::removeLeftovers(QFileInfo(mBasePath).absolutePath());
}

QImage ImageSequenceSink::OutputImage(std::span<const std::uint8_t> pixels, QSize renderSize,
                                      QSize outputSize, bool keepAlpha)
{
    // Four bytes per pixel are needed, so 512 by 320 takes 655360 bytes. A shorter buffer gives a
    // null image instead of a read past its end.
    if (pixels.size() < size_t(renderSize.width()) * size_t(renderSize.height()) * 4)
        return {};
    // This image borrows the caller's pixels without copying them. The rows are packed and start
    // at the bottom, hence the vertical flip. Without keepAlpha the fourth byte is ignored and the
    // picture is opaque.
    const QImage bottomUp(pixels.data(), renderSize.width(), renderSize.height(), renderSize.width() * 4,
                          keepAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    QImage upright = bottomUp.mirrored(false, true);
    // The aspect ratio is not kept, so a different shape stretches the picture.
    if (upright.size() != outputSize)
        upright = upright.scaled(outputSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return upright;
}

QString ImageSequenceSink::destination(int index) const
{
    // The index counts from the start of the run: index 3 of a range starting at 100 gives number
    // 103.
    return ExportFileNames::ExportPictureComposeFileName(mBasePath, long(mFirstFrame) + index, mCounterDigits,
                                                         mFormat.extension);
}

void ImageSequenceSink::takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize)
{
    const QString path = destination(index);
    QString error;
    if (ExportImageWriter::SaveOutputImageToFile(OutputImage(pixels, renderSize, mOutputSize, mKeepAlpha),
                                                 path, mFormat, &error))
        return;
    // One line for the run: the frames after a failure mostly fail the same way, and the end tells the count.
    if (mFailures++ > 0)
        return;
    Log::write(
        QStringLiteral("SaveOutputImageToFile cannot save the frame to the file %1: %2").arg(path, error));
    // Kept for finish(), since later failures return before this point.
    mFirstFailure = QStringLiteral("%1: %2").arg(path, error);
}

QString ImageSequenceSink::finish(int framesDone)
{
    // An empty string means that the run had no failures.
    if (mFailures == 0)
        return {};
    return QStringLiteral("%1 of %2 images could not be written. The first: %3")
        .arg(mFailures)
        .arg(framesDone)
        .arg(mFirstFailure);
}
