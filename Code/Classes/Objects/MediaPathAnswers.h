#pragma once

#include <QHash>
#include <QString>

#include <functional>

// While one lives, what the program answers about a media path (its absolute form, its file kind, whether
// it is a movie) is worked out once per path and then repeated. A document names the same few files from
// thousands of faces, and each answer costs several file-system calls. Files may change between two reads,
// so answers are kept for one read only: the scope that a document open or a paste puts around its work.
// A scope opened inside another adds nothing: the outer one keeps answering.
class MediaPathAnswers
{
public:
    MediaPathAnswers();
    ~MediaPathAnswers();

    MediaPathAnswers(const MediaPathAnswers&) = delete;
    MediaPathAnswers& operator=(const MediaPathAnswers&) = delete;

    // The scope in force, or null outside any.
    static MediaPathAnswers* current();

    QString absolutePath(const QString& path, const std::function<QString()>& work);
    int fileKind(const QString& absolutePath, const std::function<int()>& work);
    bool isMovie(const QString& path, const std::function<bool()>& work);

private:
    template <typename Answer>
    static Answer remembered(QHash<QString, Answer>& answers, const QString& path,
                             const std::function<Answer()>& work);

    bool mInForce = false;
    QHash<QString, QString> mAbsolutePaths;
    QHash<QString, int> mFileKinds;
    QHash<QString, bool> mMovies;
};
