/*
 * Passes the stage's view keys to the main manager, and ignores them in full screen or while there
 * is no manager.
 */
#include "Application/ProgramStageKeyTargets.h"

#include "Application/ApplicationGlobals.h"
#include "Application/ZTMain.h"
#include "Objects/FrameDrawingGlobals.h"

void ProgramStageKeyTargets::Choose4Views()
{
    if (gFullScreen || !mainManagerObj)
        return;
    mainManagerObj->Choose4Views();
}

void ProgramStageKeyTargets::SetNextWorkingView(int step)
{
    if (gFullScreen || !mainManagerObj)
        return;
    mainManagerObj->SetNextWorkingView(step);
}
