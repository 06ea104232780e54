#pragma once

#include "Platform/PropertyList/Value.h"

#include <functional>

class ZTGLView;

// The stage commands of the application controller that menus, toolbar buttons and stage keys send: full
// screen, the working view's camera, wire frame or filled drawing, camera reset, the camera icon, the mouse
// tool and the grid settings. They act on the working view (gWorkingView), or on all four views of the
// four-view layout when Option is held. The application controller keeps one instance and forwards to it.
class StageCommands
{
public:
    static constexpr int kFirstStageViewTag = 9001;
    static constexpr int kArrowTool = 0;
    static constexpr int kPenTool = 3;
    static constexpr int kGridOkTag = 1;

    // The polygon mode of the current context and the texture targets of every unit: a wire-frame view
    // draws without textures.
    static void EnableTexturesWithPolygonMode(unsigned mode);

    void FullScreenOrNormalSize();
    // The menu item's tag 9001 .. 9009 selects view camera 0 .. 8 of the working view.
    void SetStageView(int senderTag);
    void ChoosePolygonMode(bool optionKeyDown);
    void ResetCamera(bool optionKeyDown);
    void ChooseShowCameraIcon();
    // Switches the stage between every sprite and the selected ones alone.
    void ChooseShowSelectedSpriteOnly();
    void ChooseMouseSelector(int tool);
    void SetSelector(int tool);
    int GetSelector() const;
    // Command opens the grid window instead.
    void ToggleGrid(bool commandKeyDown, bool optionKeyDown);
    // The grid window: nothing (a beep) without "gridDict" in the preferences; OK writes the settings and
    // rebuilds the working view's grid.
    void OpenGridWindow();
    // Applies the grid window's answer: the fifteen values when OK (tag 1), nothing otherwise.
    void ApplyGrid(int senderTag, const Dict& gridValues);

    // The tool buttons show the chosen tool ("icn_tool_arrow_%d", "icn_tool_pen_%d").
    void setToolButtonsHandler(std::function<void(int tool)> handler) { mToolChanged = std::move(handler); }

private:
    std::function<void(int)> mToolChanged;
};
