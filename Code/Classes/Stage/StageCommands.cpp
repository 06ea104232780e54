/*
 * Carries out stage commands by changing shared stage globals or calling the views. Polygon mode
 * and grid are first toggled on the working view, and the result is then set on each view the
 * command covers. The grid settings take a longer way: OpenGridWindow() asks for them, and
 * ApplyGrid() merges the answer into gStagePreferences before the grid is rebuilt from there.
 * Views are reached through global pointers that may be null.
 */
#include "Stage/StageCommands.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/TextureSlot.h"
#include "Platform/System/AlertService.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

constexpr GLenum kTextureTargets[3] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE};

// The views a command acts on: all four with Option in the four-view layout, else the working view.
template <typename Action> void forCommandViews(bool optionKeyDown, Action action)
{
    if (optionKeyDown && g4Views) {
        for (ZTGLView* view : gGLViews)
            if (view)
                action(*view);
        return;
    }
    if (gWorkingView)
        action(*gWorkingView);
}

} // namespace

void StageCommands::EnableTexturesWithPolygonMode(unsigned mode)
{
    gPolygonMode = mode;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    for (int unit = 0; unit < gMaxTextureUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum target : kTextureTargets) {
            if (mode == GL_LINE) {
                glDisable(target);
                // Switching back to another mode only enables the targets again; the textures
                // unbound here must be bound anew before they show.
                glBindTexture(target, 0);
            } else {
                glEnable(target);
            }
        }
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    }
    // The loop ends on the last unit, and later texture calls act on whichever unit is active, so
    // unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
}

void StageCommands::FullScreenOrNormalSize()
{
    if (!glManager)
        return;
    if (gFullScreen)
        glManager->GoBackToWindowedScreen();
    else
        glManager->GoFullScreen();
}

void StageCommands::SetStageView(int senderTag)
{
    if (gWorkingView)
        gWorkingView->CameraSetView(senderTag - kFirstStageViewTag);
}

void StageCommands::ChoosePolygonMode(bool optionKeyDown)
{
    if (!gWorkingView)
        return;
    // Toggling each view by itself would keep views that differ apart; copying the working view's
    // mode brings them together.
    gWorkingView->TogglePolygonMode();
    const unsigned mode = gWorkingView->mPolygonMode();
    forCommandViews(optionKeyDown, [mode](ZTGLView& view) { view.SetPolygonMode(mode); });
}

void StageCommands::ResetCamera(bool optionKeyDown)
{
    forCommandViews(optionKeyDown, [](ZTGLView& view) { view.ResetCurrentCamera(); });
}

void StageCommands::ChooseShowCameraIcon()
{
    gShowCameraIcon = !gShowCameraIcon;
}

void StageCommands::ChooseShowSelectedSpriteOnly()
{
    gShowSelectedSpriteOnly = !gShowSelectedSpriteOnly;
    for (ZTGLView* view : gGLViews)
        if (view)
            view->update();
}

void StageCommands::ChooseMouseSelector(int tool)
{
    // SetSelector() has no such test: a direct call changes the tool during an export too.
    if (gIsExporting)
        return;
    SetSelector(tool);
}

void StageCommands::SetSelector(int tool)
{
    // Done before the comparison below, so choosing the pen again also clears the last points.
    if (tool == kPenTool) {
        gLastMouseY = 0.0f;
        gStageMousePoint[0] = gStageMousePoint[1] = gStageMousePoint[2] = 0.0f;
    }
    if (tool == gSelector)
        return;
    gSelector = tool;
    if (mToolChanged)
        mToolChanged(tool);
    for (ZTGLView* view : gGLViews)
        if (view)
            view->resetCursorRects();
}

int StageCommands::GetSelector() const
{
    return gSelector;
}

void StageCommands::ToggleGrid(bool commandKeyDown, bool optionKeyDown)
{
    if (commandKeyDown) {
        OpenGridWindow();
        return;
    }
    if (!gWorkingView)
        return;
    gWorkingView->ToggleGrid();
    const bool on = gWorkingView->mGridOn();
    forCommandViews(optionKeyDown, [on](ZTGLView& view) { view.SetGrid(on); });
}

void StageCommands::OpenGridWindow()
{
    if (!gStagePreferences || !gStagePreferences->contains("gridDict")) {
        AlertService::instance().beep();
        return;
    }
    if (glManager)
        glManager->RunGridWindow(*this);
}

void StageCommands::ApplyGrid(int senderTag, const Dict& gridValues)
{
    if (senderTag != kGridOkTag || !gStagePreferences)
        return;
    // Works on a copy: keys missing from gridValues keep their stored values, and a key given
    // replaces its old value.
    Dict grid = gStagePreferences->getDict("gridDict");
    for (const auto& [key, value] : gridValues)
        grid.set(key, value);
    gStagePreferences->set("gridDict", grid);
    // The settings are already stored here, so without a working view, or when its context cannot
    // be set, only the rebuilding of the grid is left out.
    if (gWorkingView && gWorkingView->SetSelfContextAndViewport()) {
        gWorkingView->MakeGrid(&gStagePreferences->getDict("gridDict"));
        gWorkingView->update();
    }
}
