/*
 * Gives a song the sound file dropped on its bar. drop runs accepts again, obtains the path to
 * store, and then changes the song between two undo calls: the old values are memorized before the
 * change and the step is registered after it, with the same keys.
 */
#include "Timeline/SongBarDrop.h"

#include "Animation/OVUndo.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageDropServices.h"

#include <QApplication>
#include <QFileInfo>

namespace {

const QString kSongPathKey = QStringLiteral("songPath");

} // namespace

bool SongBarDrop::accepts(const ZTSprite& sprite, const QStringList& paths)
{
    if (gIsExporting || QApplication::activeModalWidget() || paths.isEmpty())
        return false;
    // The cast is tested for null here, and drop relies on that when it dereferences it.
    if (sprite.mSpriteKind() != kCastKindSong || !sprite.gCastOfSprite() || sprite.GetLocked())
        return false;
    const QString& path = paths.first();
    return QFileInfo(path).isFile() &&
           StageDropServices::current().WhichFileKind(path) == StageDropServices::kSoundFile;
}

bool SongBarDrop::drop(ZTSprite& sprite, const QStringList& paths)
{
    if (!accepts(sprite, paths))
        return false;
    const QString stored = StageDropServices::current().GetFinalPathName(paths.first());
    // Leaving before the undo calls means a refused file adds no undo step.
    if (stored.isEmpty())
        return false;
    ZTGLObject& song = *sprite.gCastOfSprite();
    const QStringList keys{kSongPathKey};
    const std::vector<ZTSprite*> sprites{&sprite};
    // Without an undo object the path is still changed, just with no step recorded.
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, keys);
    Dict change = song.GetUndoCastDictWithKeys(keys);
    change.set(kSongPathKey, stored);
    song.SetUndoCastDictWithDict(change);
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(tr("Set Song"), keys);
    return true;
}
