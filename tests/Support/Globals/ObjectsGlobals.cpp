/*
 * Passes the globals behind the parameter tables, playback and export, imported files, the view
 * and drawing settings, and the texture and light state to the guard. It is the second link of a
 * chain: it calls keepPlatform, keepAnimation calls it, keepStage calls keepAnimation and
 * keepApplication calls keepStage. What is listed here is therefore kept for a suite that starts
 * at any of those upper levels too.
 */
#include "Globals/ProgramGlobals.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/SelectionColors.h"
#include "Objects/StageIcon.h"
#include "Objects/TextureSlot.h"
#include "Objects/TextureUnitState.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTStaticLights.h"
#include "ProgramGlobalsGuard.h"

void ProgramGlobals::keepObjects(ProgramGlobalsGuard& guard)
{
    keepPlatform(guard);
    guard.keep(gParameterKeys);
    guard.keep(gParameterNames);

    // Playback state is split over two levels: the time and the playing flag are kept here,
    // gPlaybackClock and gPendingPlayBackTime in keepAnimation. A suite that starts at keepObjects
    // gets this half alone.
    guard.keep(gPlayBackTime);
    guard.keep(gIsPlaying);
    guard.keep(gTicksPerSecond);
    guard.keep(gIsExporting);
    guard.keep(gExportFrameCounter);
    guard.keep(gExportResampleFactor);
    guard.keep(gPickName);
    guard.keep(gPickSprites);
    guard.keep(gAllowInteractivity);
    guard.keep(gSpritesSelectedSprite);

    guard.keep(gImportedFiles);
    guard.keep(gUnsavedImportedFiles);

    guard.keep(gViewportX);
    guard.keep(gViewportY);
    guard.keep(gViewportWidth);
    guard.keep(gViewportHeight);
    guard.keep(gCurrentCamera);
    guard.keep(gCurrentCameras);
    guard.keep(gDrawCameraIndex);
    guard.keep(gActiveCameraObjectID);
    guard.keep(gNearPlane);
    guard.keep(gFarPlane);
    guard.keep(gViewportAspect);
    guard.keep(gCurrDocStageSize);
    guard.keep(gMainStageViewHeight);
    guard.keep(gSubObjectPickName);
    guard.keep(gPickPoint);
    guard.keep(gCropMarkerSelection);
    guard.keep(gFullScreen);
    guard.keep(g4Views);
    guard.keep(gPolygonMode);
    guard.keep(gPressedKey);
    guard.keep(gDrawGridOfCurrentView);
    guard.keep(gOtherStageViewsNeedLights);
    guard.keep(gFadeFactor);
    guard.keep(gVolumeFactor);
    guard.keep(gMasterVolume);
    guard.keep(gShowAnchorPoint);
    guard.keep(gShowCenterPoint);
    guard.keep(gShowPathLinkPoint);
    guard.keep(gShowSelectedSpriteOnly);
    guard.keep(gLockPathControlPoints);
    guard.keep(gWireframeLineWidth);

    guard.keep(gCurrentObjectVersion);
    guard.keep(gSelectionColor);
    guard.keep(gMultiSelectionColor);
    guard.keep(gGroupSelectionColor);
    // The other icon globals, gSelectorIcons and gStaticLightIcons, are kept by keepStage.
    guard.keep(gCameraStageIcons);
    guard.keep(gLightStageIcons);
    guard.keep(gMaxTextureUnits);
    guard.keep(gTextureUnitStates);
    guard.keep(gCameraObjectCounter);
    guard.keep(gStaticLightsObj);
}
