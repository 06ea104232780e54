#pragma once

#include "Stage/StageKeyEvent.h"

class StageCommands;

// What the stage keys act on. This base reaches the program's objects through their globals (the working
// view, the application controller's layouts, the scene manager, the clock, the document's tree); the
// application may install a subclass for what only it reaches (the timeline's own keys). Every target does
// nothing while the object it needs does not exist.
class StageKeyTargets
{
public:
    virtual ~StageKeyTargets() = default;

    // The installed targets, or a shared instance of this class.
    static StageKeyTargets& current();
    // Installs targets that outlive their use; nullptr goes back to the shared instance.
    static void install(StageKeyTargets* targets);

    // The stage commands instance of the application controller (tool buttons follow it); until one is
    // given, a private one acts on the same program state.
    void setStageCommands(StageCommands* commands) { mCommands = commands; }

    virtual void CameraSetView(int index);
    virtual void CameraToggleOrthogonal();
    virtual void SetSelector(int tool);
    virtual void ToggleGrid();
    virtual void ChoosePolygonMode();
    virtual void Choose4Views();
    virtual void ChooseShowSelectedSpriteOnly();
    virtual void ChooseShowCameraIcon();
    // The next (+1) or previous (-1) of the four views becomes the working view.
    virtual void SetNextWorkingView(int /*step*/) {}
    // The keys the timeline takes: space plays and stops, Home goes to the first frame, Delete deletes
    // the selected items; Tab, keypad Enter and End are the timeline's own.
    virtual void TimelineKeyDown(const StageKeyEvent& event);
    // Left and right arrows step the current frame.
    virtual void MovePlayBackTime(int key);
    virtual void GoBackToWindowedScreen();
    virtual void ClearSelection();

protected:
    StageCommands& commands();

private:
    StageCommands* mCommands = nullptr;
};
