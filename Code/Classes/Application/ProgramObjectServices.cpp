#include "Application/ProgramObjectServices.h"

#include "Application/ApplicationGlobals.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Objects/AnimationGlobals.h"

namespace {

const MediaFileKinds* mediaFileKinds()
{
    return mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
}

} // namespace

int ProgramObjectServices::WhichFileKind(const QString& absolutePath) const
{
    const MediaFileKinds* kinds = mediaFileKinds();
    return kinds ? kinds->WhichFileKind(absolutePath) : kUnknownFile;
}

bool ProgramObjectServices::isFileMovie(const QString& path) const
{
    const MediaFileKinds* kinds = mediaFileKinds();
    return kinds && kinds->isFileMovie(path);
}

QString ProgramObjectServices::GetAbsolutePathName(const QString& path) const
{
    return gPreferencesObj ? gPreferencesObj->GetAbsolutePathName(path) : path;
}

bool ProgramObjectServices::isPlaying() const
{
    return gIsPlaying;
}

float ProgramObjectServices::ticksPerSecond() const
{
    return float(gTicksPerSecond);
}
