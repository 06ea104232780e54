#include "Inspector/PastedMovieFile.h"

#include "Objects/ObjectServices.h"
#include "Platform/Media/MovieInfo.h"
#include "Platform/System/FileOperations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryFile>

namespace {

QString pastedMovieFileText(const char* text)
{
    return QCoreApplication::translate("PastedMovieFile", text);
}

} // namespace

QByteArray PastedMovieFile::movieData(const QMimeData* data)
{
    // A file name offered first stands for the file, not a movie.
    if (!data || data->hasUrls() || !data->hasFormat(QLatin1String(kType)))
        return QByteArray();
    return data->data(QLatin1String(kType));
}

QString PastedMovieFile::write(const QByteArray& data, QString* reason)
{
    if (data.isEmpty() || data.size() > kMaxPastedBytes) {
        *reason =
            pastedMovieFileText("The pasted movie is empty or larger than %1 MB.").arg(kMaxPastedBytes / (1024 * 1024));
        return QString();
    }
    const QString target = ObjectServices::current().GetAbsolutePathName(QStringLiteral("PastedMovie.mov"));
    const QString folder = QFileInfo(target).absolutePath();
    // Written under a scratch name first, so that a name is taken only by a movie that opens.
    QTemporaryFile scratch(folder + QStringLiteral("/.PastedMovie_XXXXXX.mov"));
    if (!scratch.open() || scratch.write(data) != data.size() || !scratch.flush()) {
        *reason = pastedMovieFileText("Cannot write the pasted movie into %1.").arg(folder);
        return QString();
    }
    MovieInfo info;
    QString ignored;
    if (!MovieInfo::read(scratch.fileName(), &info, &ignored) || !info.naturalSize.isValid()) {
        *reason = pastedMovieFileText("The pasted data is not a movie with a picture.");
        return QString();
    }
    // Readable like every other file of the document, not only by its owner as a scratch file is.
    scratch.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString path = FileOperations::uniquePathInFolder(target);
    if (path.isEmpty() || !scratch.rename(path)) {
        *reason =
            pastedMovieFileText("No free file name for the pasted movie in the document folder (%1).").arg(folder);
        return QString();
    }
    scratch.setAutoRemove(false);
    return path;
}
