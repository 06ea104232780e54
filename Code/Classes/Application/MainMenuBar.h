#pragma once

class CommandRouter;
class QMenu;
class QMenuBar;

// The main menu: every item carries its MenuItemTag and reaches its command through the router, which
// validates the items of a menu each time it opens.
class MainMenuBar
{
public:
    // Fills the bar; the Window menu is answered so the toolbar can add its own items to it.
    static QMenu* populate(QMenuBar& bar, CommandRouter& router);
    // File > Open Recent, which the recent documents fill.
    static QMenu* openRecentMenu(const QMenuBar& bar);

private:
    static void addFileMenu(QMenuBar& bar, CommandRouter& router);
    static void addEditMenu(QMenuBar& bar, CommandRouter& router);
    static void addObjectMenu(QMenuBar& bar, CommandRouter& router);
    static void addControlMenu(QMenuBar& bar, CommandRouter& router);
    static void addViewMenu(QMenuBar& bar, CommandRouter& router);
    static void addSpriteMenu(QMenuBar& bar, CommandRouter& router);
    static QMenu* addWindowMenu(QMenuBar& bar, CommandRouter& router);
    static void addHelpMenu(QMenuBar& bar, CommandRouter& router);
    static QMenu* addMenu(QMenuBar& bar, CommandRouter& router, const char* title);
    static QMenu* addSubmenu(QMenu& menu, CommandRouter& router, const char* title);
};
