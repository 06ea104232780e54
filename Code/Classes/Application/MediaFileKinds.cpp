#include "Application/MediaFileKinds.h"

#include "Application/ZTUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

MediaFileKinds::MediaFileKinds(const ZTUtilities& utilities)
    : mUtilities(utilities), mImageExtensions(loadList("ImageExtensions")),
      mImageTypes(loadList("ImageTypes")), mMovieExtensions(loadList("MovieExtensions")),
      mMovieTypes(loadList("MovieTypes")), mAudioExtensions(loadList("AudioExtensions")),
      mAudioTypes(loadList("AudioTypes"))
{
}

int MediaFileKinds::WhichFileKind(const QString& path) const
{
    const QString resolved = resolvedPath(path);
    if (isFileImage(resolved))
        return kFileKindImage;
    if (isFileMovie(resolved))
        return kFileKindMovie;
    if (isFileAudio(resolved))
        return kFileKindSound;
    if (isFileQuartz(resolved))
        return kFileKindMovie;
    return kFileKindNone;
}

bool MediaFileKinds::isFileImage(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedPath(path);
    return namedAs(resolved, mImageExtensions) || contentTypeIsIn(resolved, mImageTypes);
}

bool MediaFileKinds::isFileMovie(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedPath(path);
    return namedAs(resolved, mMovieExtensions) || contentTypeIsIn(resolved, mMovieTypes);
}

bool MediaFileKinds::isFileAudio(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedPath(path);
    if (namedAs(resolved, mAudioExtensions))
        return true;
    // A movie's sound track makes its contents look like sound; its name says it is a movie.
    if (mMovieExtensions.contains(lowerExtension(resolved)))
        return false;
    return contentTypeIsIn(resolved, mAudioTypes);
}

bool MediaFileKinds::isFileQuartz(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedPath(path);
    return namedAs(resolved, {QStringLiteral("qtz")});
}

bool MediaFileKinds::isFileOVXOBJ(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedPath(path);
    return namedAs(resolved, {QStringLiteral("ovxobj")});
}

bool MediaFileKinds::isFileOVXSLO(const QString& path) const
{
    return !path.isEmpty() && lowerExtension(path) == "ovxslo";
}

QString MediaFileKinds::GetType(const QString& path) const
{
    return mUtilities.GetType(path);
}

QStringList MediaFileKinds::GetArrayFromResourceFile(const QString& name)
{
    QFile resource(":/" + name);
    if (name.isEmpty() || !resource.open(QIODevice::ReadOnly))
        return QStringList();
    return LinesOf(QString::fromUtf8(resource.readAll()));
}

QStringList MediaFileKinds::LinesOf(QString text)
{
    text.replace('\n', '\r');
    return text.split('\r');
}

QStringList MediaFileKinds::loadList(const QString& name)
{
    // Blank lines (the CR LF pairs and the final line end) must not become an entry that matches
    // every file without an extension.
    QStringList entries;
    for (const QString& line : GetArrayFromResourceFile(name)) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QString MediaFileKinds::resolvedPath(const QString& path) const
{
    QString resolved = path;
    mUtilities.ResolveTheAlias(resolved);
    return resolved;
}

// A folder named like a picture, a movie or a sound is still a folder: loading it as one fails, and taking
// it for one hides its contents. Names that are not on disk (media a document misses) go by their extension.
// The disk is asked only about a name that matches; the contents' type is never that of a folder.
bool MediaFileKinds::namedAs(const QString& resolvedPath, const QStringList& extensions)
{
    return extensions.contains(lowerExtension(resolvedPath)) && !QFileInfo(resolvedPath).isDir();
}

QString MediaFileKinds::lowerExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.mid(dot + 1).toLower() : QString("");
}

bool MediaFileKinds::contentTypeIsIn(const QString& path, const QStringList& types) const
{
    const QString typeName = mUtilities.GetType(path);
    if (typeName.isEmpty())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForName(typeName);
    for (const QString& listed : types) {
        if (type.inherits(listed))
            return true;
    }
    return false;
}
