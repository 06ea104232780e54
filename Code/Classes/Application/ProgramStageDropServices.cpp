/*
 * Answers the stage's drop requests by forwarding them to the application's global objects, looked
 * up anew at each call, so that a missing object gives a neutral result. Both file imports take a
 * fresh importer from programImport(), which attaches the song, chart and text builders before any
 * file is handled, and drop it when the call ends. Surfaces dragged for a model go directly to the
 * surface commands.
 */
#include "Application/ProgramStageDropServices.h"

#include "Animation/ZTSprites.h"
#include "Application/ApplicationGlobals.h"
#include "Application/ChartCommands.h"
#include "Application/DroppedFilesImport.h"
#include "Application/MediaFileKinds.h"
#include "Application/ModelSurfaceCommands.h"
#include "Application/SoundAndScriptCommands.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Objects/FrameDrawingGlobals.h"
#include "TextKinds/RichTextImport.h"

int ProgramStageDropServices::WhichFileKind(const QString& path) const
{
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    // Without a manager, or with a manager that has no kind lists, a path counts as kOtherFile.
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

std::unique_ptr<DroppedFilesImport> ProgramStageDropServices::programImport()
{
    if (!gSpritesObj)
        return nullptr;
    std::unique_ptr<DroppedFilesImport> dropped = DroppedFilesImport::ForProgram(*gSpritesObj);
    if (!dropped)
        return nullptr;
    // The builders capture this tree by reference, so the importer must not outlive it; both
    // import methods destroy theirs before they return.
    ZTSprites& tree = *gSpritesObj;
    dropped->setBuilder(DroppedFilesImport::Builder::Song, [&tree](const QString& stored, double) {
        return SoundAndScriptCommands(tree).NewSong(stored);
    });
    dropped->setBuilder(DroppedFilesImport::Builder::Chart,
                        [&tree](const QString& path, double) { return ChartCommands(tree).NewChart(path); });
    dropped->setBuilder(DroppedFilesImport::Builder::RichText, [&tree](const QString& path, double) {
        // The viewport size is read when a text is built, not when the builder is attached.
        return RichTextImport::NewTextFromFile(tree, path, QSizeF(gViewportWidth, gViewportHeight));
    });
    return dropped;
}

bool ProgramStageDropServices::ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF& point)
{
    const std::unique_ptr<DroppedFilesImport> dropped = programImport();
    return dropped && dropped->ImportDraggedFilesToStagePoint(paths, point).imported();
}

bool ProgramStageDropServices::ImportChosenFiles(const QStringList& paths, bool splitLayers)
{
    const std::unique_ptr<DroppedFilesImport> chosen = programImport();
    return chosen && chosen->ImportChosenFiles(paths, splitLayers).imported();
}

bool ProgramStageDropServices::Create3DSItemWithSurfacesDragged(const QByteArray& surfaces)
{
    return gSpritesObj && ModelSurfaceCommands(*gSpritesObj).Create3DSItemWithSurfacesDragged(surfaces);
}
