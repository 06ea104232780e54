/*
 * Answers scene objects' questions from the program's globals. The three path questions first
 * check that their provider exists, then wrap the real lookup in a function and hand it to the
 * current MediaPathAnswers, or run it directly when there is none.
 */
#include "Application/ProgramObjectServices.h"

#include "Application/ApplicationGlobals.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/MediaPathAnswers.h"

namespace {

const MediaFileKinds* mediaFileKinds()
{
    return mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
}

} // namespace

int ProgramObjectServices::WhichFileKind(const QString& absolutePath) const
{
    const MediaFileKinds* kinds = mediaFileKinds();
    if (!kinds)
        return kUnknownFile;
    // The path is captured by reference, so the function is valid only during this call and must
    // not be stored.
    const auto work = [kinds, &absolutePath] { return kinds->WhichFileKind(absolutePath); };
    MediaPathAnswers* answers = MediaPathAnswers::current();
    return answers ? answers->fileKind(absolutePath, work) : work();
}

bool ProgramObjectServices::isFileMovie(const QString& path) const
{
    const MediaFileKinds* kinds = mediaFileKinds();
    if (!kinds)
        return false;
    const auto work = [kinds, &path] { return kinds->isFileMovie(path); };
    MediaPathAnswers* answers = MediaPathAnswers::current();
    return answers ? answers->isMovie(path, work) : work();
}

QString ProgramObjectServices::GetAbsolutePathName(const QString& path) const
{
    // Without a preferences object the path comes back unchanged, which may still be relative.
    if (!gPreferencesObj)
        return path;
    const auto work = [&path] { return gPreferencesObj->GetAbsolutePathName(path); };
    MediaPathAnswers* answers = MediaPathAnswers::current();
    return answers ? answers->absolutePath(path, work) : work();
}

bool ProgramObjectServices::isPlaying() const
{
    return gIsPlaying;
}

float ProgramObjectServices::ticksPerSecond() const
{
    return float(gTicksPerSecond);
}
