/*
 * Makes sound and script items and adds them to the tree at the current playback time with the
 * default duration. AskImportAudioFile() picks a file, has the preferences object work out its
 * final path and passes that to NewSong(), while NewScript() goes straight to the tree with the
 * item of its preset.
 */
#include "Application/SoundAndScriptCommands.h"

#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ApplicationGlobals.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "ObjectKinds/InteractiveObjectDefaults.h"
#include "ObjectKinds/ZTGLSong.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/AlertService.h"

#include <QFileInfo>

ZTTreeNode* SoundAndScriptCommands::NewSong(const QString& path)
{
    // An empty path adds nothing and shows no alert.
    if (path.isEmpty())
        return nullptr;
    const Dict item = InteractiveObjectDefaults::SongItemDict(
        path, gPlayBackTime, TimelineHooks::current().defaultSpriteDuration());
    ZTTreeNode* node = mTree.AddNewDataToSelection(item);
    ZTSprite* sprite = node ? node->sprite() : nullptr;
    // Whether the file can be played is known only from the song object, which is reached through
    // the inserted node; that is why the alert comes after the insertion.
    const auto* song = sprite ? dynamic_cast<const ZTGLSong*>(sprite->gCastOfSprite()) : nullptr;
    if (song && !song->hasSound())
        AlertService::instance().runAlert(
            tr("The sound file \"%1\" cannot be played.").arg(QFileInfo(path).fileName()),
            tr("It holds no sound that can be decoded. The sound object keeps the file's name and plays it "
               "once the file can be read."),
            {});
    return node;
}

ZTTreeNode* SoundAndScriptCommands::AskImportAudioFile()
{
    // Without the main manager the list of extensions is empty, but the panel is still shown.
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    const QStringList extensions = kinds ? kinds->mAudioExtensionsArray() : QStringList();
    const QString path =
        AlertService::instance().runOpenPanel(tr("Import Audio File"), extensions, QString());
    // The final path comes from the preferences object; without it the chosen file is not
    // imported.
    if (path.isEmpty() || !gPreferencesObj)
        return nullptr;
    return NewSong(gPreferencesObj->GetFinalPathName(path));
}

ZTTreeNode* SoundAndScriptCommands::NewScript(int tag)
{
    // The tag is not checked here; callers can ask isScriptPresetTag() first.
    return mTree.AddNewDataToSelection(InteractiveObjectDefaults::ScriptItemDictOfTag(
        tag, gPlayBackTime, TimelineHooks::current().defaultSpriteDuration()));
}

bool SoundAndScriptCommands::isScriptPresetTag(int tag)
{
    // Both ends belong to the range.
    return tag >= InteractiveObjectDefaults::kFirstScriptPreset &&
           tag <= InteractiveObjectDefaults::kLastScriptPreset;
}
