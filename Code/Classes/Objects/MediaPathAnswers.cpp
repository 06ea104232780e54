/*
 * Remembers media path answers for the span of the outermost scope, which is reached through one
 * global pointer.
 */
#include "Objects/MediaPathAnswers.h"

namespace {
MediaPathAnswers* gMediaPathAnswers = nullptr;
}

MediaPathAnswers::MediaPathAnswers()
{
    if (gMediaPathAnswers)
        return;
    gMediaPathAnswers = this;
    mInForce = true;
}

MediaPathAnswers::~MediaPathAnswers()
{
    // An inner scope never took the pointer, so its end has to leave the outer one in force.
    if (mInForce)
        gMediaPathAnswers = nullptr;
}

MediaPathAnswers* MediaPathAnswers::current()
{
    return gMediaPathAnswers;
}

template <typename Answer>
Answer MediaPathAnswers::remembered(QHash<QString, Answer>& answers, const QString& path,
                                    const std::function<Answer()>& work)
{
    const auto found = answers.constFind(path);
    if (found != answers.cend())
        return found.value();
    // The answer is stored only once the work returns, so work that throws leaves nothing behind;
    // an empty or false answer is kept like the others.
    const Answer answer = work();
    answers.insert(path, answer);
    return answer;
}

QString MediaPathAnswers::absolutePath(const QString& path, const std::function<QString()>& work)
{
    return remembered(mAbsolutePaths, path, work);
}

int MediaPathAnswers::fileKind(const QString& absolutePath, const std::function<int()>& work)
{
    return remembered(mFileKinds, absolutePath, work);
}

bool MediaPathAnswers::isMovie(const QString& path, const std::function<bool()>& work)
{
    return remembered(mMovies, path, work);
}
