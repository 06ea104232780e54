#include "Application/ProgramStageDropServices.h"

#include "Application/ApplicationGlobals.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"

int ProgramStageDropServices::WhichFileKind(const QString& path) const
{
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    return kinds ? kinds->WhichFileKind(path) : kOtherFile;
}

QString ProgramStageDropServices::GetFinalPathName(const QString& path) const
{
    return gPreferencesObj ? gPreferencesObj->GetFinalPathName(path) : QString();
}
