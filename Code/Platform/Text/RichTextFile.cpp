/*
 * Loads rich text from a single file or from a folder with pictures, and writes such folders.
 * Reading takes the whole file into memory under a size limit and passes it to RtfReader, which
 * asks back for pictures by name. Writing goes the other way: RtfWriter asks for a name for each
 * picture, and the callback stores the PNG at once. The error pointers are written without a test,
 * so callers must pass valid ones.
 */
#include "Platform/Text/RichTextFile.h"

#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/RegularFile.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

namespace {

const QString kTextFileName = QStringLiteral("TXT.rtf");

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("The rich text “%1” could not be read: %2.")
        .arg(QFileInfo(path).fileName(), reason);
}

} // namespace

// An empty result alone does not mean failure, since a file may be empty; the caller tells the two
// apart by whether `reason` was set.
QByteArray RichTextFile::readBounded(const QString& path, qint64 limit, QString* reason)
{
    std::unique_ptr<QFile> file = RegularFile::openForReading(path, reason);
    if (!file)
        return {};
    if (file->size() > limit) {
        *reason = QStringLiteral("it is larger than %1 MB").arg(limit / (1024 * 1024));
        return {};
    }
    // The size may have changed since it was asked for, or be reported too small. One byte more
    // than allowed is requested, so that an excess shows without reading the rest.
    QByteArray bytes = file->read(limit + 1);
    if (bytes.size() > limit) {
        *reason = QStringLiteral("it is larger than %1 MB").arg(limit / (1024 * 1024));
        return {};
    }
    return bytes;
}

std::unique_ptr<QTextDocument> RichTextFile::read(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const bool folder = info.isDir();
    const QString textPath = folder ? QDir(path).filePath(kTextFileName) : path;
    QString reason;
    const QByteArray rtf = readBounded(textPath, kMaxTextBytes, &reason);
    if (!reason.isEmpty()) {
        *error = failure(path, reason);
        return nullptr;
    }
    RtfReader reader;
    if (folder) {
        const QDir directory(path);
        reader.setAttachmentLoader([directory](const QString& name) {
            // Only a file of the folder itself: the name's last component, never "." or "..".
            const QString fileName = QFileInfo(name).fileName();
            if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
                return QByteArray();
            // A picture that cannot be read is left out, and the text is still loaded.
            QString ignored;
            return readBounded(directory.filePath(fileName), kMaxAttachmentBytes, &ignored);
        });
    }
    auto text = std::make_unique<QTextDocument>();
    if (!reader.read(rtf, *text)) {
        *error = failure(path, reader.errorString());
        return nullptr;
    }
    return text;
}

bool RichTextFile::writeFolder(const QTextDocument& text, const QString& folderPath, QString* error)
{
    const QDir folder(folderPath);
    if (!QDir().mkpath(folderPath)) {
        *error = QStringLiteral("The folder “%1” could not be made.").arg(QFileInfo(folderPath).fileName());
        return false;
    }
    // What a killed write of the folder left goes before it is written again.
    AtomicSaveFile::removeLeftovers(folderPath);
    int pictures = 0;
    bool picturesWritten = true;
    RtfWriter writer;
    writer.setAttachmentNamer([&](const QImage& picture) {
        const QString name = QStringLiteral("Picture %1.png").arg(++pictures);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each picture is tried even after a failure, and the last operand keeps an earlier
        // failure from being forgotten.
        picturesWritten = picture.save(&buffer, "PNG") &&
                          AtomicSaveFile::writeWhole(folder.filePath(name), png) && picturesWritten;
        return name;
    });
    // The argument is evaluated first, so pictures named during write() are stored before the text
    // that refers to them.
    const bool written = AtomicSaveFile::writeWhole(folder.filePath(kTextFileName), writer.write(text));
    if (!written || !picturesWritten) {
        *error =
            QStringLiteral("The rich text “%1” could not be written.").arg(QFileInfo(folderPath).fileName());
        return false;
    }
    return true;
}
