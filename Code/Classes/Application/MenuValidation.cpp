/*
 * Turns a menu tag and a snapshot of the program's state into an enabled flag, plus a check mark
 * or title where a rule sets one. Tags are tested in order and the first match answers: cut to
 * delete go to validateEditItem, and what is left at the end goes to validateViewItem. Nothing is
 * kept between calls, so an answer is only as current as the MenuState passed in.
 */
#include "Application/MenuValidation.h"

#include "Application/MenuItemTag.h"
#include "Objects/CastKind.h"

#include <QCoreApplication>

using namespace MenuItemTag;

namespace {

// Looks the text up at each call, so titles follow the translators installed at that moment; with
// no translation Qt gives the source text back.
QString menuValidationText(const char* text)
{
    return QCoreApplication::translate("MenuValidation", text);
}

MenuItemValidation enabledWhen(bool enabled)
{
    MenuItemValidation item;
    item.enabled = enabled;
    return item;
}

MenuItemValidation titled(bool enabled, const char* title)
{
    MenuItemValidation item = enabledWhen(enabled);
    item.title = menuValidationText(title);
    return item;
}

// Sets the mark even when it is false, which clears an earlier one; enabledWhen alone would leave
// it standing.
MenuItemValidation checkedWhen(bool enabled, bool checked)
{
    MenuItemValidation item = enabledWhen(enabled);
    item.checked = checked;
    return item;
}

// Both ends count: kCut to kDelete covers 3003, 3004, 3005 and 3006.
bool inRange(int tag, int first, int last)
{
    return tag >= first && tag <= last;
}

} // namespace

bool MenuValidation::isNewObjectTag(int tag)
{
    return inRange(tag, kFirstNewObject, kLastNewObject);
}

MenuItemValidation MenuValidation::validateMenuItem(int tag, const MenuState& state)
{
    const bool running = !state.exporting;
    const bool usable = state.documentOpen && running;
    // Leaves documentOpen out, so spriteSelected alone stands for having something to act on.
    const bool selection = state.spriteSelected && running;

    if (tag == kAbout || tag == kPreferences || inRange(tag, kNewDocument, kQuit))
        return enabledWhen(running);
    if (tag == kSaveDocument || tag == kSaveDocumentAs || tag == kPurgeAnimationFolder || tag == kImportFile)
        return enabledWhen(usable);
    if (tag == kExportMovie || tag == kExportImageSequence)
        return enabledWhen(usable && !state.playing);
    if (tag == kSaveSpriteFile)
        return enabledWhen(selection);
    if (inRange(tag, kCut, kDelete))
        return validateEditItem(tag, state);
    // Must come before the new-object test: 4009, 4010 and 4019 lie inside 4001-4032 and would
    // otherwise be disabled without a document or during an export.
    if (tag == kNewNothing1 || tag == kNewNothing2 || tag == kNew3DTextMorphing)
        return enabledWhen(true);
    if (isNewObjectTag(tag))
        return enabledWhen(usable);

    switch (tag) {
    case kPlayStop:
        // Qt shows the part after the tab in the shortcut column, so both titles have to carry it.
        return titled(usable, state.playing ? "Stop\tSpace" : "Play\tSpace");
    case kPlayFromStart:
        return enabledWhen(usable && !state.playing);
    case kPlayInLoop:
        return checkedWhen(running, state.playInLoop);
    case kShowSelectedSpriteOnly:
        return checkedWhen(running, state.showSelectedSpriteOnly);
    case kGoToBeginning:
    case kGoToEnd:
    case kGoToFrame:
        return enabledWhen(usable);
    case kTimelineZoomIn:
    case kTimelineZoomOut:
    case kTimelineZoomOneToOne:
        return enabledWhen(running);
    case kNextKeyFrame:
    case kPreviousKeyFrame:
        return enabledWhen(selection);
    case kInsertFrames:
    case kDeleteFrames:
        return enabledWhen(usable && !state.playing);
    case kAllowInteractivity:
        return checkedWhen(usable, state.allowInteractivity);
    case kUseRemoteControl:
        return checkedWhen(running && state.remoteControllerExists && state.remoteInstalled,
                           state.remoteActive);
    default:
        break;
    }
    if (inRange(tag, kFirstKeyFrameItem, kLastKeyFrameItem))
        return enabledWhen(selection);
    if (inRange(tag, kFirstSpriteItem, kLastSpriteItem) || tag == kSpriteItem15 || tag == kSpriteItem16)
        return enabledWhen(selection);
    return validateViewItem(tag, state);
}

// Selected surfaces take precedence over the sprite, and then only an export disables the item.
// Every branch sets a title, so "Cut Surface" turns back into "Cut" once no surface is selected.
MenuItemValidation MenuValidation::validateEditItem(int tag, const MenuState& state)
{
    const bool running = !state.exporting;
    const bool selection = state.spriteSelected && running;
    const bool modelSelected = state.spriteSelected && state.selectedKind == kCastKind3DSModel;
    const bool severalSurfaces = state.selectedSurfaces >= 2;

    switch (tag) {
    case kCopy:
        // Copy asks whether the object can copy surfaces, while cut and delete ask for a 3DS
        // model. One selected surface gives "Copy Surface", two or more "Copy Surfaces".
        if (state.spriteSelected && state.selectionCopiesSurfaces && state.selectedSurfaces > 0)
            return titled(running, severalSurfaces ? "Copy Surfaces" : "Copy Surface");
        return titled(selection && state.spriteClipboard, "Copy");
    case kCut:
        if (modelSelected && state.selectedSurfaces > 0)
            return titled(running, severalSurfaces ? "Cut Surfaces" : "Cut Surface");
        return titled(selection && state.spriteClipboard, "Cut");
    case kDelete:
        if (modelSelected && state.selectedSurfaces > 0)
            return titled(running, severalSurfaces ? "Delete Surfaces" : "Delete Surface");
        return titled(selection, "Delete");
    // The caller passes only 3003-3006, so this is paste. A sprite can be pasted with nothing
    // selected; a surface needs a selected model and wins if the pasteboard holds both.
    default: // kPaste
        if (modelSelected && state.pasteboardHoldsSurface)
            return titled(running, "Paste Surfaces");
        return titled(running && state.spriteClipboard && state.pasteboardHoldsSprite, "Paste");
    }
}

MenuItemValidation MenuValidation::validateViewItem(int tag, const MenuState& state)
{
    const bool usable = state.documentOpen && !state.exporting;
    // Camera indexes start at 0: tag 9003 is checked when workingViewCamera is 2, and -1 checks
    // none.
    if (inRange(tag, kFirstViewCamera, kLastViewCamera))
        return checkedWhen(usable, state.workingViewCamera == tag - kFirstViewCamera);

    switch (tag) {
    case kShowTimeline:
    case kStaticLightsWindow:
    case kCurveWindow:
    case kBackgroundOptions:
        return enabledWhen(usable);
    case kFullScreen:
        return titled(usable, state.fullScreen ? "Normal Size" : "Full Screen");
    case kInspectorDrawer:
        return checkedWhen(true, state.inspectorShown);
    case kInspectorWindow:
        // In the one-window layout the inspector is a column of the stage window, not a window to show.
        return enabledWhen(usable && !state.inspectorDrawerExists && !state.oneWindow);
    case kResetView:
        // Option counts only with four views shown; otherwise the title stays with the current
        // view.
        return titled(usable,
                      state.optionKeyDown && state.fourViews ? "Reset 4 Views" : "Reset Current View");
    case kPolygonMode:
        return titled(usable, state.workingViewWireframe ? "Polygon Fill" : "Polygon WireFrame");
    case kOneOrFourViews:
        return titled(usable, state.fourViews ? "1 View" : "4 Views");
    case kCameraIcon:
        return titled(usable, state.showCameraIcon ? "Hide Camera Icon" : "Show Camera Icon");
    case kGrid:
        if (state.commandKeyDown)
            return titled(usable, "Edit Grid...");
        return titled(usable, state.workingViewGridOn ? "Hide Grid" : "Show Grid");
    // Tags that no rule claimed end here enabled, even during an export: kUndo, 3001, lies below
    // kCut and matches nothing on the way.
    default:
        return enabledWhen(true);
    }
}
