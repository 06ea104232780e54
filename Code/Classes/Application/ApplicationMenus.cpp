#include "Application/ApplicationMenus.h"

#include "Application/ApplicationCommandTarget.h"
#include "Application/CommandRouter.h"
#include "Application/MainMenuBar.h"
#include "Application/OVTransparentCurtain.h"
#include "Application/RecentDocumentsMenu.h"
#include "Application/StageToolbar.h"
#include "Application/StageWindowCommandTarget.h"
#include "Application/ZTMain.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/System/RecentlyUsedList.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageViewGlobals.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

ApplicationMenus::ApplicationMenus(QMainWindow& window, ZTMain& main, ZTSprites* tree)
    : mRouter(std::make_unique<CommandRouter>()),
      mApplicationTarget(std::make_unique<ApplicationCommandTarget>(main, tree, &window)),
      mWindowTarget(std::make_unique<StageWindowCommandTarget>()),
      mCurtain(std::make_unique<OVTransparentCurtain>())
{
    mRouter->setWindowController(mWindowTarget.get());
    mRouter->setApplicationController(mApplicationTarget.get());
    mRouter->setMenuWillOpenHandler([this] { mCurtain->menuNotification(); });
    // Menu commands and documents change the layout too; the toolbar's pairs show the one in force.
    mRouter->setCommandPerformedHandler([this] { mToolbar->ShowLayout(g4Views, gStageWindowOneWindow); });
    mCurtain->setNewObjectAction([this](int tag) { mRouter->performCommand(tag); });
    // As the menu items of the same tags: without a document, or while an export runs, a button would do
    // nothing.
    mCurtain->setAvailability([this](int tag) { return mRouter->validateCommand(tag).enabled; });

    window.menuBar()->clear();
    QMenu* windowMenu = MainMenuBar::populate(*window.menuBar(), *mRouter);
    mRecentDocuments = new RecentDocumentsMenu(
        *MainMenuBar::openRecentMenu(*window.menuBar()),
        [&main](const QString& path) { main.documents().ApplicationOpenFile(path); },
        RecentlyUsedList::defaultPath());
    mRecentDocuments->setAvailability([] { return !gIsExporting; });
    mToolbar = new StageToolbar(*mRouter, *mCurtain, mApplicationTarget->stageCommands(), &window);
    window.addToolBar(Qt::TopToolBarArea, mToolbar);
    mApplicationTarget->stageCommands().setToolButtonsHandler(
        [this](int tool) { mToolbar->ShowSelector(tool); });
    // The stage keys choose tools through the same instance, so the tool buttons follow them too.
    StageKeyTargets::current().setStageCommands(&mApplicationTarget->stageCommands());
    mToolbar->setLayoutCommands([&main](bool fourViews) { main.Choose4Views(fourViews ? 1 : 0); },
                                [&main](bool oneWindow) { main.ChooseOneWindow(oneWindow ? 1 : 0); });
    windowMenu->addAction(mToolbar->toggleViewAction());
    windowMenu->addAction(QObject::tr("Customize Toolbar…"), mToolbar, &StageToolbar::customize);
}

ApplicationMenus::~ApplicationMenus()
{
    StageKeyTargets::current().setStageCommands(nullptr);
    mApplicationTarget->stageCommands().setToolButtonsHandler({});
}

void ApplicationMenus::registerHooks(ZTMain& main)
{
    main.addHook(ZTMain::LaunchPoint::Layout, [this](Dict&) { mApplicationTarget->ensureUndoModel(); });
    main.addHook(ZTMain::LaunchPoint::ReleaseManagers,
                 [this](Dict&) { mApplicationTarget->releaseUndoModel(); });
    main.addHook(ZTMain::LaunchPoint::CloseEditorWindows,
                 [this](Dict&) { mApplicationTarget->CloseTextEditorWindow(); });
    // The scene outlives the menus in some set-ups, so the handler checks that they are still there.
    main.scene().addDiscardHandler([this, alive = std::weak_ptr<const int>(mAlive)] {
        if (!alive.expired())
            mApplicationTarget->CloseTextEditorWindow();
    });
}

void ApplicationMenus::setQuitAction(std::function<void()> quit)
{
    mApplicationTarget->setQuitAction(std::move(quit));
}
