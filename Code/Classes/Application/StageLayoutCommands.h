#pragma once

// The window-layout commands of the application controller, answered by the window layouts.
class StageLayoutCommands
{
public:
    // The wanted state of a switch command: toggle, or the state a toolbar matrix names (0 or 1).
    static constexpr int kToggle = -1;

    virtual ~StageLayoutCommands() = default;

    // 1 one window, 0 separate windows; a wanted state equal to the current one changes nothing.
    virtual void ChooseOneWindow(int wantedState) = 0;
    // 1 four views, 0 one view; nothing in full screen.
    virtual void Choose4Views(int wantedState) = 0;
    // +1 or -1 among the four views; nothing in the one-view layout.
    virtual void SetNextWorkingView(int step) = 0;
    // Shows or hides the inspector: its column in the one-window layout, its own window otherwise.
    virtual void ToggleInspectorSplitView() = 0;
    // Whether the inspector is on screen: its column open, or its window shown.
    virtual bool isInspectorShown() const = 0;
    // The timeline in front: its window, or in the one-window layout its pane, opened again when closed.
    virtual void ShowTimeline() = 0;
    // Shows the stage window and lays its views out again; nothing in full screen.
    virtual void OpenStageWindow() = 0;
    // Closes the inspector, the timeline window and the curve window first, leaving the stage alone.
    virtual void OpenStageWindowOnly() = 0;
};
