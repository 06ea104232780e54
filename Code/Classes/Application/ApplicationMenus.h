#pragma once

#include <functional>
#include <memory>

class ApplicationCommandTarget;
class CommandRouter;
class OVTransparentCurtain;
class RecentDocumentsMenu;
class QMainWindow;
class StageToolbar;
class StageWindowCommandTarget;
class ZTMain;
class ZTSprites;

// The main window's menus, stage toolbar and object palettes, joined through one command router whose
// chain ends with the window's own commands and the application controller.
class ApplicationMenus
{
public:
    // Installs the menu bar and the toolbar in the window; `tree` is the document's sprite tree, if any.
    ApplicationMenus(QMainWindow& window, ZTMain& main, ZTSprites* tree);
    ~ApplicationMenus();
    ApplicationMenus(const ApplicationMenus&) = delete;
    ApplicationMenus& operator=(const ApplicationMenus&) = delete;

    // The undo model joins the start-up once the undo manager exists and leaves before it goes.
    void registerHooks(ZTMain& main);

    CommandRouter& router() { return *mRouter; }
    ApplicationCommandTarget& applicationTarget() { return *mApplicationTarget; }
    OVTransparentCurtain& curtain() { return *mCurtain; }
    StageToolbar& toolbar() { return *mToolbar; }
    RecentDocumentsMenu& recentDocuments() { return *mRecentDocuments; }

    void setQuitAction(std::function<void()> quit);

private:
    std::unique_ptr<CommandRouter> mRouter;
    std::unique_ptr<ApplicationCommandTarget> mApplicationTarget;
    std::unique_ptr<StageWindowCommandTarget> mWindowTarget;
    std::unique_ptr<OVTransparentCurtain> mCurtain;
    StageToolbar* mToolbar = nullptr;
    // Owned by its menu.
    RecentDocumentsMenu* mRecentDocuments = nullptr;
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};
