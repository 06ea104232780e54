/*
 * Passes the globals of the stage views, their mouse handling, selection boxes, icons and
 * preferences to the guard. It first calls keepAnimation, which leads on to keepObjects and
 * keepPlatform, and keepApplication calls it in turn.
 */
#include "Globals/ProgramGlobals.h"
#include "Objects/StageIcon.h"
#include "ProgramGlobalsGuard.h"
#include "Stage/OVBackground.h"
#include "Stage/StageClickSelection.h"
#include "Stage/StageMouseHandler.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/StaticLightIcons.h"
#include "Stage/ZTDragRect.h"

void ProgramGlobals::keepStage(ProgramGlobalsGuard& guard)
{
    keepAnimation(guard);
    guard.keep(gBackgroundObj);
    guard.keep(gPreviousSelectedSprite);
    guard.keep(gWorkingViewChanged);
    guard.keep(glManager);
    guard.keep(glView);
    guard.keep(gGLViews);
    // The working view and the current GL view are kept separately, and the camera and viewport
    // values used for drawing are not here but in keepObjects.
    guard.keep(gWorkingView);
    guard.keep(gCurrentGLView);
    guard.keep(gStageWindowOneWindow);
    guard.keep(gBackColor);
    guard.keep(gAntialiasOn);
    guard.keep(gAntialiasSamples);
    guard.keep(gShowCameraIcon);
    guard.keep(gSelector);
    guard.keep(gStageMousePoint);
    guard.keep(gLastMouseY);
    guard.keep(gMouseLocation);
    guard.keep(gStagePreferences);
    guard.keep(gSaveStagePreferences);
    guard.keep(gHasTextureRange);
    guard.keep(gHasClientStorage);
    guard.keep(gBoundingBoxList);
    guard.keep(gBoundingBoxList2D);
    guard.keep(gSelectorIcons);
    guard.keep(gMaxSamples);
    guard.keep(gStaticLightIcons);
    guard.keep(gCropMarker);
}
