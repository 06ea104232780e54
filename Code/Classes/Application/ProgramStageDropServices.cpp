#include "Application/ProgramStageDropServices.h"

#include "Animation/ZTSprites.h"
#include "Application/ApplicationGlobals.h"
#include "Application/ChartCommands.h"
#include "Application/MediaFileKinds.h"
#include "Application/SoundAndScriptCommands.h"
#include "Application/SpriteMenuCommands.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"

#include <QFileInfo>

int ProgramStageDropServices::WhichFileKind(const QString& path) const
{
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    return kinds ? kinds->WhichFileKind(path) : kOtherFile;
}

QString ProgramStageDropServices::GetFinalPathName(const QString& path) const
{
    return gPreferencesObj ? gPreferencesObj->GetFinalPathName(path) : QString();
}

QString ProgramStageDropServices::GetChosenAbsolutePathName(const QString& path) const
{
    return gPreferencesObj ? gPreferencesObj->GetChosenAbsolutePathName(path) : QString();
}

bool ProgramStageDropServices::ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF&)
{
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    if (!kinds || !gSpritesObj)
        return false;
    bool imported = false;
    for (const QString& path : paths) {
        if (kinds->isFileOVXOBJ(path))
            imported |= SpriteMenuCommands::ImportSpriteFile(*gSpritesObj, path,
                                                             mainManagerObj->documents().DocumentFolder());
        else if (kinds->isFileAudio(path) && gPreferencesObj)
            imported |=
                SoundAndScriptCommands(*gSpritesObj).NewSong(gPreferencesObj->GetFinalPathName(path)) !=
                nullptr;
        else if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
            imported |= ChartCommands(*gSpritesObj).NewChart(path) != nullptr;
    }
    return imported;
}
