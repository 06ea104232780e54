#pragma once

#include <QString>

#include <optional>

// What the program is doing when a menu opens: everything the application controller's item rules read.
struct MenuState
{
    bool documentOpen = false;
    bool exporting = false;
    bool playing = false;
    bool playInLoop = false;
    bool spriteSelected = false;
    // Kind of the selected sprite's object (CastKind), -1 without a selection.
    int selectedKind = -1;
    // The selected object can copy its surfaces, and how many of them the inspector has selected.
    bool selectionCopiesSurfaces = false;
    int selectedSurfaces = 0;
    // The timeline can copy and paste sprites.
    bool spriteClipboard = false;
    bool pasteboardHoldsSprite = false;
    bool pasteboardHoldsSurface = false;
    bool allowInteractivity = false;
    bool remoteControllerExists = false;
    bool remoteInstalled = false;
    bool remoteActive = false;
    bool fullScreen = false;
    bool inspectorDrawerExists = false;
    // The inspector is on screen: its window, or its column of the one-window layout.
    bool inspectorShown = false;
    bool showSelectedSpriteOnly = false;
    // The working view's camera index, whether it draws wire frames, and its grid.
    int workingViewCamera = -1;
    bool workingViewWireframe = false;
    bool workingViewGridOn = false;
    bool fourViews = false;
    // The stage, timeline and inspector share one window.
    bool oneWindow = false;
    bool showCameraIcon = false;
    bool optionKeyDown = false;
    bool commandKeyDown = false;
};

// The answer for one item: whether it is enabled, its check mark and its title (none keeps both).
struct MenuItemValidation
{
    bool enabled = true;
    std::optional<bool> checked;
    std::optional<QString> title;
};

// The application controller's item rules by tag: which items it enables, checks or retitles. Titles are
// translated in the context "MenuValidation".
class MenuValidation
{
public:
    static MenuItemValidation validateMenuItem(int tag, const MenuState& state);

private:
    static MenuItemValidation validateEditItem(int tag, const MenuState& state);
    static MenuItemValidation validateViewItem(int tag, const MenuState& state);
    static bool isNewObjectTag(int tag);
};
