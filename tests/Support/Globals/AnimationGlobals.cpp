/*
 * Passes the playback, undo, clipboard, ruler, zoom and sprite selection globals to the guard, on
 * top of those that keepObjects passes. A suite that starts at keepAnimation also covers the two
 * levels below it, since keepObjects in turn begins with keepPlatform.
 */
#include "Animation/KeyFrameEditor.h"
#include "Animation/OVUndo.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Animation/SpriteRulerUnits.h"
#include "Animation/SpriteSelection.h"
#include "Animation/TimelineZoom.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Globals/ProgramGlobals.h"
#include "ProgramGlobalsGuard.h"

void ProgramGlobals::keepAnimation(ProgramGlobalsGuard& guard)
{
    keepObjects(guard);
    guard.keep(gFrameValuesClipboard);
    guard.keep(gSpriteValuesClipboard);
    guard.keep(gUndoObj);
    guard.keep(gPlaybackClock);
    // The current time and the playing flag, gPlayBackTime and gIsPlaying, are already kept by
    // keepObjects.
    guard.keep(gPendingPlayBackTime);
    guard.keep(gEndTime);
    guard.keep(gPlayInLoop);
    guard.keep(gSpriteRulerUnits);
    guard.keep(gDefaultSpriteDuration);
    guard.keep(gZoomSpriteViewSlider);
    guard.keep(gZoomSpriteViewFactor);
    guard.keep(gPlaybackVisibleMinX);
    guard.keep(gPlaybackVisibleMaxX);
    guard.keep(gScriptKeyCharacter);
    guard.keep(gScriptKeyCode);
    guard.keep(gPlaybackMouseDown);
    guard.keep(gClickedSprite);
    guard.keep(gMultiSelectedSprites);
    guard.keep(gMultiSelectedCasts);
    guard.keep(gSpritesObj);
    guard.keep(gRootNode);
}
