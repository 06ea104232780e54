/*
 * Passes the globals of the application level to the guard and, through keepStage, those of the
 * four levels below it, so one call covers the whole chain.
 */
#include "Application/ApplicationGlobals.h"
#include "Application/OVRemoteControl.h"
#include "Application/OVTransparentCurtain.h"
#include "Globals/ProgramGlobals.h"
#include "ProgramGlobalsGuard.h"

void ProgramGlobals::keepApplication(ProgramGlobalsGuard& guard)
{
    keepStage(guard);
    guard.keep(gUtilities);
    guard.keep(gPreferencesObj);
    guard.keep(mainManagerObj);
    guard.keep(gLaunchFinished);
    guard.keep(gUserDocumentSwitch);
    guard.keep(gRemoteControlObj);
    guard.keep(gCurtainButtonRect);
}
