/*
 * Turns menu tags into calls on the rest of the program. respondsToCommand says whether a tag is
 * taken, validateCommand judges it against a snapshot of program state, and performCommand sorts
 * it with the tag predicates below and passes it to the handler of its group. The snapshot is read
 * afresh from globals and the controller at each validation, so no change has to be reported here.
 * New-object, sprite and import commands first make sure that an undo model exists, because it may
 * not have been made at start-up.
 */
#include "Application/ApplicationCommandTarget.h"

#include "Animation/OVUndo.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/TimelineZoom.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Application/ApplicationGlobals.h"
#include "Application/FileImportCommand.h"
#include "Application/MenuItemTag.h"
#include "Application/OVPurgeAnimationFolder.h"
#include "Application/OVRemoteControl.h"
#include "Application/ProgramStageDropServices.h"
#include "Application/ProgramStageMouseServices.h"
#include "Application/PurgeAnimationFolderDialog.h"
#include "Application/SpriteMenuCommands.h"
#include "Application/ZTMain.h"
#include "Browser/ZTGLTextures.h"
#include "ExportMovie/OVExportMovie.h"
#include "Inspector/OVWindowBackgroundOptions.h"
#include "Inspector/ZTInspector.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/OVBackground.h"
#include "Stage/OpenGLReportWindow.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTBeziers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <GL/gl.h>

using namespace MenuItemTag;

namespace {

// An unavailable clipboard, or one without data, counts as not holding the type.
bool pasteboardHolds(const char* type)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(type);
}

// keyboardModifiers() gives the state as of the last event Qt delivered; it does not poll the
// keyboard.
bool optionKeyDown()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

// Qt maps ControlModifier to the Command key on macOS and to Ctrl on other systems.
bool commandKeyDown()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// performStageCommand treats whatever it has no case for as kGrid, so a tag added here needs its
// own case there.
bool isStageTag(int tag)
{
    return tag == kFullScreen || (tag >= kFirstViewCamera && tag <= kLastViewCamera) || tag == kResetView ||
           tag == kPolygonMode || tag == kCameraIcon || tag == kGrid;
}

// A tag added here also needs a case in performDocumentCommand, or it would run the purge in the
// default branch.
bool isDocumentTag(int tag)
{
    switch (tag) {
    case kPreferences:
    case kNewDocument:
    case kOpenDocument:
    case kCloseDocument:
    case kQuit:
    case kSaveDocument:
    case kSaveDocumentAs:
    case kPurgeAnimationFolder:
    case kDocumentInfo:
    case kSaveSpriteFile:
    case kImportFile:
        return true;
    default:
        return false;
    }
}

// The default branch of performApplicationCommand stands for kUseRemoteControl, so the two lists
// must change together.
bool isApplicationTag(int tag)
{
    return tag == kAbout || tag == kCheckForUpdates || tag == kSupportPage || tag == kOneOrFourViews ||
           tag == kInspectorDrawer || tag == kUseRemoteControl || tag == kStaticLightsWindow ||
           tag == kCurveWindow || tag == kStageWindow || tag == kStageWindowOnly || tag == kOpenGLReport ||
           tag == kBackgroundOptions || tag == kInspectorWindow || tag == kCastWindow;
}

// Relies on the edit tags being numbered in one run. Any other value placed between kCut and
// kDelete would be run as a delete.
bool isEditTag(int tag)
{
    return tag >= kCut && tag <= kDelete;
}

bool isTimelineTag(int tag)
{
    return (tag >= kPlayInLoop && tag <= kGoToFrame) ||
           (tag >= kTimelineZoomIn && tag <= kTimelineZoomOneToOne);
}

bool isExportTag(int tag)
{
    return tag == kExportMovie || tag == kExportImageSequence;
}

// Includes the timeline tags, which performTransportCommand splits off again before its own
// switch.
bool isTransportTag(int tag)
{
    return tag == kPlayStop || tag == kPlayFromStart || tag == kNextKeyFrame || tag == kPreviousKeyFrame ||
           tag == kInsertFrames || tag == kDeleteFrames || tag == kAllowInteractivity || isTimelineTag(tag);
}

} // namespace

// Without a tree, all three command helpers stay null. Members are built in the order the header
// declares them, so mStageCommands exists before mNewObjects stores its address, and mNewObjects
// before mStageMouse uses it. Reordering those declarations would break this.
ApplicationCommandTarget::ApplicationCommandTarget(ZTMain& main, ZTSprites* tree, QWidget* dialogParent)
    : mMain(main), mTree(tree), mDialogParent(dialogParent),
      mNewObjects(tree ? std::make_unique<NewObjectCommands>(*tree, &mStageCommands) : nullptr),
      mStageMouse(mNewObjects ? std::make_unique<ProgramStageMouseServices>(*mNewObjects) : nullptr),
      mSpriteCommands(tree ? std::make_unique<SpriteMenuCommands>(
                                 *tree, [&main] { return main.documents().DocumentFolder(); }, dialogParent)
                           : nullptr)
{
    // The sprite commands open text through the editors that the new-object commands own.
    // mSpriteCommands is declared later and so destroyed first, which keeps this callback from
    // outliving mNewObjects.
    if (mSpriteCommands && mNewObjects)
        mSpriteCommands->setTextEditorOpener(
            [this](ZTSprite* sprite) { return mNewObjects->textEditors().EditSprite(sprite); });
    // Both callbacks hold a reference to the controller, so it must outlive the text editors.
    if (mNewObjects)
        mNewObjects->textEditors().setTransparency(
            [&main] { return main.Is2DTextEditorWindowTransparent(); },
            [&main](bool transparent) { main.SetTransparency2DTextEditorWindow(transparent); });
}

// Defined here because the unique_ptr members point to types the header only forward-declares, and
// deleting them needs the full types.
ApplicationCommandTarget::~ApplicationCommandTarget() = default;

// Cheap to call before each command: it returns at once when a model exists, whoever made it.
// Without an undo manager or a tree nothing is made, and a later call tries again.
void ApplicationCommandTarget::ensureUndoModel()
{
    if (gUndoObj || !gUndoManager || !mTree)
        return;
    mOwnUndoModel = std::make_unique<OVUndo>(*gUndoManager, *mTree);
    gUndoObj = mOwnUndoModel.get();
}

void ApplicationCommandTarget::CloseTextEditorWindow()
{
    if (mNewObjects)
        mNewObjects->textEditors().CloseTextEditorWindow();
}

// Affects just the model made by ensureUndoModel; one made elsewhere is left alone.
void ApplicationCommandTarget::releaseUndoModel()
{
    mOwnUndoModel.reset();
}

// The pasteboard fields are not filled here; validateCommand sets them for Paste.
MenuState ApplicationCommandTarget::currentState() const
{
    MenuState state;
    state.documentOpen = mMain.documents().isDocumentOpen();
    state.exporting = gIsExporting;
    state.playing = gIsPlaying;
    state.playInLoop = gPlayInLoop;
    state.spriteSelected = gSpritesSelectedSprite != nullptr;
    // -1 stands for no selection, so rules about the kind need no sprite pointer.
    state.selectedKind = gSpritesSelectedSprite ? gSpritesSelectedSprite->mSpriteKind() : -1;
    state.spriteClipboard = mMain.hasSpriteClipboard();
    state.allowInteractivity = gAllowInteractivity;
    state.remoteControllerExists = gRemoteControlObj != nullptr;
    state.remoteInstalled = gRemoteControlObj && gRemoteControlObj->IsRemoteControlInstalled();
    state.remoteActive = gRemoteControlObj && gRemoteControlObj->IsRemoteControlActive();
    state.fullScreen = gFullScreen;
    // Without a working view these three fields keep the defaults of MenuState.
    if (gWorkingView) {
        state.workingViewCamera = gWorkingView->mCurrentCamera();
        state.workingViewWireframe = gWorkingView->mPolygonMode() == GL_LINE;
        state.workingViewGridOn = gWorkingView->mGridOn();
    }
    state.fourViews = g4Views;
    state.oneWindow = gStageWindowOneWindow;
    state.showCameraIcon = gShowCameraIcon;
    state.optionKeyDown = optionKeyDown();
    state.commandKeyDown = commandKeyDown();
    return state;
}

// The first matching group decides. A sprite tag without sprite commands is refused here, even if
// a later predicate would accept it.
bool ApplicationCommandTarget::respondsToCommand(int tag) const
{
    if (SpriteMenuCommands::handlesTag(tag))
        return mSpriteCommands != nullptr;
    // Being in the range is not enough, as NewObjectCommands may have no command for a tag inside
    // it.
    if (tag >= kFirstNewObject && tag <= kLastNewObject)
        return mNewObjects && NewObjectCommands::HasCommandForTag(tag);
    if (isExportTag(tag))
        return gExportMovieObj != nullptr;
    return isDocumentTag(tag) || isApplicationTag(tag) || isEditTag(tag) || isTransportTag(tag) ||
           isStageTag(tag);
}

// Call this for tags that respondsToCommand accepted: the sprite branch uses mSpriteCommands
// without a null check. Sprite tags have their own rules and skip the snapshot.
MenuItemValidation ApplicationCommandTarget::validateCommand(int tag) const
{
    if (SpriteMenuCommands::handlesTag(tag))
        return mSpriteCommands->validateCommand(tag);
    MenuState state = currentState();
    // Asking the system clipboard may wait on another program: only Paste reads it.
    if (tag == kPaste) {
        state.pasteboardHoldsSprite = pasteboardHolds("ZTSpritePboardType");
        state.pasteboardHoldsSurface = pasteboardHolds("ZTSurfacePboardType");
    }
    return MenuValidation::validateMenuItem(tag, state);
}

// The same precondition as validateCommand holds for the sprite and new-object branches. A tag
// that fits no group does nothing.
void ApplicationCommandTarget::performCommand(int tag)
{
    if (SpriteMenuCommands::handlesTag(tag)) {
        ensureUndoModel();
        mSpriteCommands->performCommand(tag);
    } else if (tag >= kFirstNewObject && tag <= kLastNewObject) {
        ensureUndoModel();
        mNewObjects->NewObject(tag);
    } else if (isDocumentTag(tag)) {
        performDocumentCommand(tag);
    } else if (isApplicationTag(tag)) {
        performApplicationCommand(tag);
    } else if (isEditTag(tag)) {
        performEditCommand(tag);
    } else if (isTransportTag(tag)) {
        performTransportCommand(tag);
    } else if (isStageTag(tag)) {
        performStageCommand(tag);
    } else if (isExportTag(tag) && gExportMovieObj) {
        // isExportTag admits two tags, so the else branch means kExportImageSequence.
        if (tag == kExportMovie)
            gExportMovieObj->ExportMovie();
        else
            gExportMovieObj->ExportPicture();
    }
}

void ApplicationCommandTarget::performDocumentCommand(int tag)
{
    DocumentLifeCycle& documents = mMain.documents();
    switch (tag) {
    case kPreferences:
        mMain.ShowPreferences();
        break;
    case kNewDocument:
        documents.FileNew();
        break;
    case kOpenDocument:
        documents.FileOpen();
        break;
    // window() climbs to the top-level widget, so the whole window receives the close event even
    // if the dialog parent is a child inside it.
    case kCloseDocument:
        // As the close box: the window's owner closes the document, then quits.
        if (mDialogParent)
            mDialogParent->window()->close();
        break;
    // Quit does nothing until setQuitAction has supplied the action.
    case kQuit:
        if (mQuit)
            mQuit();
        break;
    case kSaveDocument:
        documents.SaveFile();
        break;
    case kSaveDocumentAs:
        documents.SaveFileAs();
        break;
    case kDocumentInfo:
        documents.OpenMetadataWindow();
        break;
    case kSaveSpriteFile:
        documents.SaveSprite();
        break;
    case kImportFile:
        ensureUndoModel();
        FileImportCommand::Run(&ProgramStageDropServices::ImportChosenFiles);
        break;
    default: // kPurgeAnimationFolder
        purgeAnimationFolder();
        break;
    }
}

// Panes whose manager pointer is still null are skipped silently.
void ApplicationCommandTarget::performApplicationCommand(int tag)
{
    switch (tag) {
    case kAbout:
        mMain.OpenAboutWindow();
        break;
    case kCheckForUpdates:
        mMain.CheckForUpdates();
        break;
    case kSupportPage:
        mMain.GoToOrvantiSupportPage();
        break;
    case kOneOrFourViews:
        mMain.Choose4Views();
        break;
    case kInspectorDrawer:
        mMain.ToggleInspectorSplitView();
        break;
    case kStaticLightsWindow:
        if (inspectorManagerObj)
            inspectorManagerObj->OpenStaticLightsPane();
        break;
    case kCurveWindow:
        if (gBeziersObj)
            gBeziersObj->OpenBezierWindow();
        break;
    case kCastWindow:
        if (gTexturesObj)
            gTexturesObj->OpenCastWindow();
        break;
    case kStageWindow:
        mMain.OpenStageWindow();
        break;
    case kStageWindowOnly:
        mMain.OpenStageWindowOnly();
        break;
    case kOpenGLReport:
        // The QPointer becomes null when the dialog parent deletes the window, so this test also
        // covers a destroyed window. The parameters are fetched on each choice, not just on the
        // first.
        if (!mOpenGLReport)
            mOpenGLReport = new OpenGLReportWindow(mDialogParent);
        mOpenGLReport->GetOpenGLParameters();
        break;
    case kBackgroundOptions:
        openBackgroundOptions();
        break;
    case kInspectorWindow:
        if (inspectorManagerObj)
            inspectorManagerObj->OpenInspectorWindow();
        break;
    default: // kUseRemoteControl
        mMain.ChooseUseRemoteControl();
        break;
    }
}

void ApplicationCommandTarget::openBackgroundOptions()
{
    if (!gBackgroundObj)
        return;
    // The window is bound to one background by reference. If it was made for background A and the
    // global now points to B, the pointers differ, so the old window is deleted and a new one made
    // for B. mBackgroundOptionsOf is compared but never dereferenced, so it may outlast its
    // background.
    if (!mBackgroundOptions || mBackgroundOptionsOf != gBackgroundObj) {
        delete mBackgroundOptions;
        mBackgroundOptions = new OVWindowBackgroundOptions(*gBackgroundObj, mDialogParent);
        mBackgroundOptionsOf = gBackgroundObj;
    }
    mBackgroundOptions->OpenOptionWindow();
}

void ApplicationCommandTarget::performEditCommand(int tag)
{
    switch (tag) {
    case kCut:
        mMain.cut();
        break;
    case kCopy:
        mMain.copy();
        break;
    case kPaste:
        mMain.paste();
        break;
    default: // kDelete
        mMain.del();
        break;
    }
}

// Zoom and go-to-frame need a live timeline, while the other tags need the playback clock. Each
// group checks its own object, so zooming works without a clock.
void ApplicationCommandTarget::performTimelineCommand(int tag)
{
    TimelineViews* timeline = TimelineViews::live();
    if (tag >= kTimelineZoomIn && tag <= kTimelineZoomOneToOne) {
        // The offset from kTimelineZoomIn picks the entry: zoom in gives 0 and so kTagZoomIn, the
        // next tag gives 1 and so kTagZoomOut. The array order must therefore follow the menu
        // tags, with one entry for each value in the range.
        const int zoomTags[] = {TimelineZoom::kTagZoomIn, TimelineZoom::kTagZoomOut,
                                TimelineZoom::kTagOneToOne};
        if (timeline)
            timeline->ChooseZoomSpriteViewOne(zoomTags[tag - kTimelineZoomIn]);
        // Returns even without a timeline, since falling through would end in GoToTheEnd.
        return;
    }
    if (tag == kGoToFrame) {
        if (timeline)
            timeline->ChooseGoToFrame();
        return;
    }
    if (!gPlaybackClock)
        return;
    if (tag == kPlayInLoop)
        gPlaybackClock->ChoosePlayInLoop();
    else if (tag == kGoToBeginning)
        gPlaybackClock->GoToTheBeginning();
    else
        gPlaybackClock->GoToTheEnd();
}

void ApplicationCommandTarget::performTransportCommand(int tag)
{
    // Must come before the switch, whose default would otherwise take timeline tags for
    // kAllowInteractivity.
    if (isTimelineTag(tag)) {
        performTimelineCommand(tag);
        return;
    }
    switch (tag) {
    // Paired tags share a call, and the tag passed along tells them apart.
    case kPlayStop:
    case kPlayFromStart:
        mMain.PlayStop(tag);
        break;
    case kNextKeyFrame:
    case kPreviousKeyFrame:
        mMain.GoToKeyFrame(tag);
        break;
    case kInsertFrames:
    case kDeleteFrames:
        mMain.InsertDeleteFramesOpen(tag);
        break;
    default: // kAllowInteractivity
        mMain.ChooseAllowInteractivity();
        break;
    }
}

void ApplicationCommandTarget::performStageCommand(int tag)
{
    // The camera tags form a range, so they are handled before the switch and the tag itself names
    // the view.
    if (tag >= kFirstViewCamera && tag <= kLastViewCamera) {
        mStageCommands.SetStageView(tag);
        return;
    }
    switch (tag) {
    case kFullScreen:
        mStageCommands.FullScreenOrNormalSize();
        break;
    case kResetView:
        // Modifier keys are read when the command runs, not taken from the state used for
        // validation.
        mStageCommands.ResetCamera(optionKeyDown());
        break;
    case kPolygonMode:
        mStageCommands.ChoosePolygonMode(optionKeyDown());
        break;
    case kCameraIcon:
        mStageCommands.ChooseShowCameraIcon();
        break;
    default: // kGrid
        mStageCommands.ToggleGrid(commandKeyDown(), optionKeyDown());
        break;
    }
}

void ApplicationCommandTarget::purgeAnimationFolder()
{
    const DocumentLifeCycle& documents = mMain.documents();
    if (!documents.isDocumentOpen())
        return;
    // The dialog is passed in as a callback, so the purge code decides when to show it and gets
    // its result back. The callback captures this to reach the dialog parent.
    OVPurgeAnimationFolder::PurgeAnimationFolder(
        documents.DocumentFile(), *mMain.scene().parts().mediaUsage, [this](OVPurgeAnimationFolder& model) {
            return PurgeAnimationFolderDialog::run(model, mDialogParent);
        });
}
