#pragma once

#include <QString>
#include <QStringList>

class ZTUtilities;

// What kind of media a file is, from the media-kind lists of the application's resources:
// "ImageExtensions", "MovieExtensions", "AudioExtensions" hold lower-case extensions without the dot;
// "ImageTypes", "MovieTypes", "AudioTypes" hold MIME type names, matched against the type that
// QMimeDatabase finds in the file's contents (the file types of the old platform). A path is
// classified after its aliases are resolved, and extensions are compared regardless of case.
class MediaFileKinds
{
public:
    // Answers of WhichFileKind; a composition file counts as a movie.
    enum FileKind
    {
        kFileKindNone = 0,
        kFileKindImage = 1,
        kFileKindMovie = 2,
        kFileKindSound = 3
    };

    // Loads the six lists from the resources; a missing resource gives an empty list.
    explicit MediaFileKinds(const ZTUtilities& utilities);

    int WhichFileKind(const QString& path) const;
    bool isFileImage(const QString& path) const;
    bool isFileMovie(const QString& path) const;
    bool isFileAudio(const QString& path) const;
    bool isFileQuartz(const QString& path) const;
    bool isFileOVXOBJ(const QString& path) const;
    bool isFileOVXSLO(const QString& path) const;
    QString GetType(const QString& path) const;

    const QStringList& mImageExtensionsArray() const { return mImageExtensions; }
    const QStringList& mMovieExtensionsArray() const { return mMovieExtensions; }
    const QStringList& mAudioExtensionsArray() const { return mAudioExtensions; }

    // The lines of the text resource ":/<name>", split at every LF and every CR. Empty lines are kept:
    // a CR LF pair gives an empty line between two lines, and a final line end an empty last line.
    // A missing resource gives an empty list.
    static QStringList GetArrayFromResourceFile(const QString& name);
    // The same split of a text already read.
    static QStringList LinesOf(QString text);

private:
    static QStringList loadList(const QString& name);
    QString resolvedPath(const QString& path) const;
    static QString lowerExtension(const QString& path);
    static bool namedAs(const QString& resolvedPath, const QStringList& extensions);
    bool contentTypeIsIn(const QString& path, const QStringList& types) const;

    const ZTUtilities& mUtilities;
    QStringList mImageExtensions;
    QStringList mImageTypes;
    QStringList mMovieExtensions;
    QStringList mMovieTypes;
    QStringList mAudioExtensions;
    QStringList mAudioTypes;
};
