/*
 * Carries out stage key commands on whichever program objects exist at the time. The key handling
 * asks current() for the targets on each event, so an installed subclass takes effect at once.
 * View, clock and sprite tree are reached through global pointers tested on each call, while tool
 * and display commands go through commands().
 */
#include "Stage/StageKeyTargets.h"

#include "Animation/PlaybackClock.h"
#include "Animation/ZTSprites.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/StageCommands.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

namespace {

StageKeyTargets* gInstalledTargets = nullptr;

} // namespace

StageKeyTargets& StageKeyTargets::current()
{
    // Made on first use and kept for the program's life; an installed object is borrowed, never
    // deleted here.
    static StageKeyTargets shared;
    return gInstalledTargets ? *gInstalledTargets : shared;
}

void StageKeyTargets::install(StageKeyTargets* targets)
{
    gInstalledTargets = targets;
}

StageCommands& StageKeyTargets::commands()
{
    // The fallback is static, so targets without commands of their own share one instance.
    static StageCommands ownCommands;
    return mCommands ? *mCommands : ownCommands;
}

void StageKeyTargets::CameraSetView(int index)
{
    if (gWorkingView)
        gWorkingView->CameraSetView(index);
}

void StageKeyTargets::CameraToggleOrthogonal()
{
    if (gWorkingView)
        gWorkingView->CameraToggleOrthogonal();
}

void StageKeyTargets::SetSelector(int tool)
{
    commands().SetSelector(tool);
}

void StageKeyTargets::ToggleGrid()
{
    commands().ToggleGrid(false, false);
}

void StageKeyTargets::ChoosePolygonMode()
{
    commands().ChoosePolygonMode(false);
}

// The layouts belong to the application, which installs key targets that switch them.
void StageKeyTargets::Choose4Views() {}

void StageKeyTargets::ChooseShowSelectedSpriteOnly()
{
    commands().ChooseShowSelectedSpriteOnly();
}

void StageKeyTargets::ChooseShowCameraIcon()
{
    commands().ChooseShowCameraIcon();
}

void StageKeyTargets::TimelineKeyDown(const StageKeyEvent& event)
{
    // Keys without a case here do nothing. A subclass that overrides this must handle these keys
    // itself or pass them on to this version.
    switch (event.key) {
    case Qt::Key_Space:
        if (gPlaybackClock)
            gPlaybackClock->PlayStopMovie(event.holds(Qt::AltModifier));
        break;
    case Qt::Key_Home:
        if (gPlaybackClock)
            gPlaybackClock->GoToTheBeginning();
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (gSpritesObj)
            gSpritesObj->DeleteSelectedItems();
        break;
    default:
        break;
    }
}

void StageKeyTargets::MovePlayBackTime(int key)
{
    if (gPlaybackClock)
        gPlaybackClock->MovePlayBackTime(key, false, false);
}

void StageKeyTargets::GoBackToWindowedScreen()
{
    if (glManager)
        glManager->GoBackToWindowedScreen();
}

void StageKeyTargets::ClearSelection()
{
    if (gSpritesObj)
        gSpritesObj->SelectSprite(nullptr);
}
