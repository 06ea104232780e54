#pragma once

#include "Application/CommandTarget.h"
#include "Application/NewObjectCommands.h"
#include "Stage/StageCommands.h"

#include <QPointer>

#include <functional>
#include <memory>

class OVUndo;
class OpenGLReportWindow;
class ProgramStageMouseServices;
class OVBackground;
class OVWindowBackgroundOptions;
class QWidget;
class SpriteMenuCommands;
class ZTMain;
class ZTSprites;

// The application controller as the command router sees it: it validates every tag by the controller's
// rules (MenuValidation, fed with the program's present state) and runs the commands that exist by calling
// the public operations of ZTMain, the document life cycle, the stage commands, the clock and the
// new-object commands. Tags whose commands this program does not have are left to other targets, so
// their items stay disabled.
class ApplicationCommandTarget : public CommandTarget
{
public:
    // `dialogParent` parents the dialogs the commands open; the tree is the document's sprite tree
    // (without one there are no new-object commands).
    ApplicationCommandTarget(ZTMain& main, ZTSprites* tree, QWidget* dialogParent);
    ~ApplicationCommandTarget() override;

    void setQuitAction(std::function<void()> quit) { mQuit = std::move(quit); }

    // The document's undo model, made when the program has none yet; released before the undo manager.
    void ensureUndoModel();
    void releaseUndoModel();
    // Cancels an open rich-text editor (the program is quitting).
    void CloseTextEditorWindow();

    StageCommands& stageCommands() { return mStageCommands; }
    // The background options window, when open, closes (keeping what it holds).
    void closeBackgroundOptions();

    // The state menu items are validated against, from the program's globals and the controller (the
    // pasteboard is read for Paste alone).
    MenuState currentState() const;

    bool respondsToCommand(int tag) const override;
    MenuItemValidation validateCommand(int tag) const override;
    void performCommand(int tag) override;

private:
    void performDocumentCommand(int tag);
    void performApplicationCommand(int tag);
    void performEditCommand(int tag);
    void performTransportCommand(int tag);
    void performTimelineCommand(int tag);
    void performStageCommand(int tag);
    void purgeAnimationFolder();
    void openBackgroundOptions();

    ZTMain& mMain;
    ZTSprites* mTree;
    QWidget* mDialogParent;
    StageCommands mStageCommands;
    std::unique_ptr<NewObjectCommands> mNewObjects;
    std::unique_ptr<ProgramStageMouseServices> mStageMouse;
    std::unique_ptr<SpriteMenuCommands> mSpriteCommands;
    std::function<void()> mQuit;
    std::unique_ptr<OVUndo> mOwnUndoModel;
    // Made on first use; a child of the dialog parent.
    QPointer<OpenGLReportWindow> mOpenGLReport;
    // Made on first use for the program's background; made again should the background be another.
    QPointer<OVWindowBackgroundOptions> mBackgroundOptions;
    const OVBackground* mBackgroundOptionsOf = nullptr;
};
